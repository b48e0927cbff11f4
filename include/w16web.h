/* w16web.h - the web display of the window layer (libw16web): shows every window of the
 * layer in the user's browser and gives the page's mouse and keyboard to the layer.
 *
 * A host starts the display, prints its URL for the user, installs it with
 * W16SETDISPLAY and runs its dialogs as usual; the dialogs' modal loops then wait in the
 * display until the page sends input. The display serves one page and its assets on
 * 127.0.0.1 only. Every request must carry the display's random token (256 bits): the
 * printed URL holds it once, the page then keeps it in an HttpOnly, SameSite=Strict
 * cookie and the token is not shown again. The Host header must name 127.0.0.1 or
 * localhost with the display's port, and a request that changes anything must come from
 * the page's own origin; anything else is refused with a 4xx answer and changes nothing.
 * Several pages may be open: each one shows the windows, the page opened last drives.
 *
 *     W16WEBOPTIONS options = {0};
 *     W16WEB *web = W16WEBSTART(&options);
 *     char url[128];
 *     W16WEBURL(web, url, sizeof url);
 *     printf("open %s\n", url);
 *     W16SETDISPLAY(W16WEBDISPLAY(web));
 *     ... DialogBoxParam, MessageBox, ZEFBUILDEXPRESSION ...
 *     W16SETDISPLAY(NULL);
 *     W16WEBCLOSE(web);
 *
 * The display reports that it has gone (its idle callback returns 0, so every modal loop
 * ends as if Cancel had been pressed) once W16WEBSTOP was called or no page has been
 * connected for the idle time of the options. */
#ifndef W16WEB_H
#define W16WEB_H

#include <stdint.h>
#include "w16.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define W16WEBAPI __attribute__((visibility("default")))
#else
#define W16WEBAPI
#endif

/* Help. The host gives the display its help as topics; a help request of the layer
 * (WinHelp, the dialog class's help routine) opens the topic it names beside the windows:
 * HELP_CONTEXT the topic of that context number, HELP_KEY the topic with that keyword
 * (letter case ignored), HELP_QUIT closes the help. A topic's body is text: paragraphs
 * separated by an empty line; a paragraph whose lines start with two blanks is shown as
 * code; a line "see: ID, ID" links the topics of those ids. Texts are UTF-8. */
typedef struct W16WEBTOPIC {
    const char *id;        /* unique; also the keyword list's fallback */
    const char *title;
    const char *keywords;  /* keywords separated by ';' (NULL: none) */
    int32_t     context;   /* context number, 0: none */
    const char *body;
} W16WEBTOPIC;

typedef struct W16WEBOPTIONS {
    uint16_t port;               /* 0: a free port chosen by the system */
    int32_t  idleSeconds;        /* no page connected for this long: the display has gone;
                                    0: 30 minutes */
    int16_t  width, height;      /* the screen in pixels; 0: 1024 x 768 */
    const W16WEBTOPIC *topics;   /* the help (copied), or NULL */
    int16_t  topicCount;
} W16WEBOPTIONS;

typedef struct W16WEB W16WEB;

/* Starts serving: makes the token and listens on 127.0.0.1. NULL when the port cannot be
 * had or the system gives no random numbers. */
W16WEBAPI W16WEB *W16WEBSTART(const W16WEBOPTIONS *);
/* The URL to open, token included; returns its length (0 when it does not fit). */
W16WEBAPI int16_t W16WEBURL(const W16WEB *, char *buffer, int16_t size);
/* The port the display listens on. */
W16WEBAPI uint16_t W16WEBPORT(const W16WEB *);
/* The display's table for W16SETDISPLAY; valid until W16WEBCLOSE. */
W16WEBAPI const W16DISPLAY *W16WEBDISPLAY(W16WEB *);
/* From now on the display has gone. Safe to call from a signal handler (Ctrl+C) and from
 * any thread. */
W16WEBAPI void W16WEBSTOP(W16WEB *);
/* Tells the pages that the display has ended, stops serving and releases the display.
 * Uninstall it (W16SETDISPLAY(NULL)) first. */
W16WEBAPI void W16WEBCLOSE(W16WEB *);

#ifdef __cplusplus
}
#endif
#endif
