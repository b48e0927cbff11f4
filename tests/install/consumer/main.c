/* A host outside the tree: creates a container, reads a Number back as text, and tells
 * which libzef21 it loaded (its version and its file). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <zef21.h>

int main(void) {
    EC ec = ZEFCREATEEC(0, NULL, NULL, 0);
    uint8_t n[13];
    char text[32];
    Dl_info library;
    KITNUMFROMLONG(n, 1234);
    KITNUMTOTEXT(n, text, sizeof text);
    if (!dladdr((void *)ZEFCREATEEC, &library)) return 1;
    printf("container %d, number %s\nlibzef21 %s\n%s\n", ec != 0, text, ZEFGETVERSION(), library.dli_fname);
    ZEFDESTROYEC(ec);
    return 0;
}
