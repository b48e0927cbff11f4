/* A host outside the tree: creates a container and reads a Number back as text. */
#include <stdio.h>
#include <zef21.h>

int main(void) {
    EC ec = ZEFCREATEEC(0, NULL, NULL, 0);
    uint8_t n[13];
    char text[32];
    KITNUMFROMLONG(n, 1234);
    KITNUMTOTEXT(n, text, sizeof text);
    printf("container %d, number %s\n", ec != 0, text);
    ZEFDESTROYEC(ec);
    return 0;
}
