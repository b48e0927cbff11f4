/* zef21.h - the formula engine ZEF21: expression containers, items, formulas, ranges
 * and sets, evaluation, the 45 built-in functions, texts and the container block. */
#ifndef ZEF21_H
#define ZEF21_H

#include <stdint.h>
#include "w16.h"
#include "kitlib21.h"
#include "decmat21.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZEFAPI __attribute__((visibility("default")))
#else
#define ZEFAPI
#endif

typedef uint16_t EC;   /* container handle, 0 = none */
typedef uint16_t HEXP; /* expression handle (store handle), 0 = none */
typedef void (*ZEFPROC)(void); /* a procedure reference of any of the kinds below */

typedef struct ZEFERROR { int16_t code; int16_t start; int16_t length; } ZEFERROR;

enum { DT_NUMBER = 0, DT_DATETIME = 1, DT_STRING = 2, DT_KEYWORD = 3, DT_ANY = 4,
       DT_ANYSTAR = 5, DT_INVALID = -1 };
enum { ZEF_KIND_FUNCTION = 0, ZEF_KIND_DATAITEM = 1, ZEF_KIND_FORMULA = 2, ZEF_KIND_KEYWORD = 3 };
#define ZEF_VALUE_SIZE 13 /* Number and DateTime value blocks */

/* Creation flags of ZEFCREATEEC. */
#define ZEF_FLAG_SHOWSIMPLE   0x0001 /* the editor lists simple formulas with generated names */
#define ZEF_FLAG_NOCONCAT     0x0002 /* "||" does not join Strings */
#define ZEF_FLAG_QUANTIFIERS  0x0004 /* DISTINCT and ALL are recognised in calls */
#define ZEF_FLAG_DATEMINUSSTR 0x0008 /* DateTime - String is accepted */
#define ZEF_FLAG_STRPLUS      0x0010 /* "+" joins Strings */
#define ZEF_FLAG_NODATEARITH  0x0020 /* no date arithmetic, no unit words */
#define ZEF_FLAG_PERCENT      0x0040 /* "%" is recognised */
#define ZEF_FLAG_RANGES       0x0080 /* ranges and sets; date literals checked while scanning */

typedef struct ZEFPARAM { int16_t passingMode; int16_t dataType; int16_t subclass; } ZEFPARAM;

typedef struct ExpressionItem {
    int16_t     kind;            /* 0, 1 or 3 */
    int16_t     dataType;
    const char *procName;        /* may be NULL */
    ZEFPROC     entry;           /* NULL: ask the resolve callback (when procName is set) */
    char        displayName[65];
    int16_t     paramCount;      /* negative: written without parentheses */
    int16_t     third;           /* functions: var-arg start; data items: subclass; keywords: result type */
    int16_t     fourth;          /* functions: var-arg limit; keywords: case flag */
    uint16_t    fifth;           /* functions: function flags (low byte) */
    ZEFPARAM    params[1];       /* paramCount entries (room for one when negative); callers
                                    allocate a larger block for more */
} ExpressionItem;

/* The item record as the container keeps it: offsets 4 and 8 hold 32-bit ids (the store
 * handle of the procedure-name copy, and the id of the entry in the procedure table of
 * libw16) instead of pointers. Callbacks that receive an item record get this layout. */
#pragma pack(push, 1)
typedef struct ZEFITEMRECORD {
    int16_t  kind;            /* offset 0 */
    int16_t  dataType;        /* 2 */
    uint32_t procNameRef;     /* 4: store id and handle of the procedure-name copy, 0 = none */
    uint32_t entryRef;        /* 8: procedure-table id, 0 = none */
    char     displayName[65]; /* 12 */
    int16_t  paramCount;      /* 77 */
    int16_t  third;           /* 79 */
    int16_t  fourth;          /* 81 */
    uint16_t fifth;           /* 83 */
    ZEFPARAM params[];        /* 85: 6 bytes each */
} ZEFITEMRECORD;              /* sizeof == 85 */
#pragma pack(pop)

typedef ZEFPROC (*ZEFRESOLVEPROC)(const char *procName);
typedef int16_t (*ZEFRENAMEPROC)(EC, const char *oldName, const char *newName);
typedef int16_t (*ZEFDELPERMPROC)(EC, HEXP, HWND editor);
typedef int16_t (*ZEFLISTVALUESPROC)(EC, const char *itemName, HWND listBox,
                                     int16_t firstListing, int16_t *listAgain);
typedef int16_t (*ZEFVALUEPROC)(EC, HEXP, int16_t capacity, void *result, const char *itemName);
typedef int16_t (*ZEFFUNCPROC)(EC, HEXP, int16_t capacity, void *result,
                               const char *funcName, void **args);
typedef int16_t (*ZEFOPERATORPROC)(EC, HEXP, int16_t resultType, int16_t leftLen, void *left,
                                   int16_t rightLen, void *right, int16_t resultLen, void *result);
typedef int16_t (*ZEFENUMITEMPROC)(EC, const char *displayName, int32_t user);
typedef int16_t (*ZEFENUMEXPPROC)(EC, HEXP, int16_t ordinal);
typedef int16_t (*ZEFDELITEMPROC)(EC, HEXP, const void *itemRecord);
typedef int16_t (*ZEFLOADERRPROC)(EC, const char *text, const ZEFERROR *error);

ZEFAPI int16_t LIBMAIN(HINSTANCE, uint16_t dataSeg, uint16_t heapSize, const char *cmdLine); /* also run once at load */
ZEFAPI int16_t WEP(int16_t exitCode);
/* The version of this library as built, "major.minor.patch" (the number its shared object
 * file carries, libzef21.so.0.1.0 for "0.1.0"): a constant text, for hosts that report
 * which libraries they loaded. */
ZEFAPI const char *ZEFGETVERSION(void);

ZEFAPI EC      ZEFCREATEEC(HWND owner, ZEFRESOLVEPROC, ZEFRENAMEPROC, uint16_t flags);
ZEFAPI int16_t ZEFDESTROYEC(EC);
ZEFAPI int16_t ZEFSETOPERATORCALLBACK(EC, int16_t op, int16_t slot, const char *procName);
ZEFAPI HINSTANCE ZEFSETHELPPATH(EC, const char *path, HINSTANCE helpModule);
ZEFAPI ZEFDELPERMPROC    ZEFSETDELPERMISSIONCALLBACK(EC, ZEFDELPERMPROC);
ZEFAPI ZEFLISTVALUESPROC ZEFSETLISTVALUESCALLBACK(EC, ZEFLISTVALUESPROC);
ZEFAPI int32_t ZEFSETUSERLONG(EC, int32_t);
ZEFAPI int32_t ZEFGETUSERLONG(EC);

ZEFAPI int16_t  ZEFADDEXPRESSIONITEM(EC, const ExpressionItem *);
ZEFAPI int16_t  ZEFENUMEXPITEMS(EC, int16_t kind, ZEFENUMITEMPROC, int32_t user);
ZEFAPI int16_t  ZEFLOADCOMBOBOX(EC, int16_t kind, HWND combo);
ZEFAPI uint16_t ZEFDELEXPITEMNOCHECK(EC, int16_t kind, const char *name);
ZEFAPI int16_t  ZEFDELETEEXPITEM(EC, int16_t kind, const char *name, ZEFDELITEMPROC);
ZEFAPI int16_t  ZEFDELETEALLECVARS(EC);
ZEFAPI int16_t  ZEFRENAMEEXPRESSIONITEM(EC, int16_t kindFlag, const char *oldName, const char *newName);

ZEFAPI int16_t ZEFGETEXPRESSIONCOUNT(EC);
ZEFAPI int16_t ZEFGETEXPRESSIONORDINAL(EC, HEXP);
ZEFAPI HEXP    ZEFHEXPFROMORDINAL(EC, int16_t ordinal);
ZEFAPI HEXP    ZEFHEXPFROMNAME(EC, const char *name);
ZEFAPI int16_t ZEFGETEXPRESSIONNAMELENGTH(EC, HEXP);
ZEFAPI int16_t ZEFGETEXPRESSIONNAME(EC, HEXP, int16_t size, char *buffer);
ZEFAPI int16_t ZEFGETEXPRESSIONDATATYPE(EC, HEXP);
ZEFAPI int16_t ZEFISEXPRANGE(EC, HEXP, int16_t typeCode);
ZEFAPI int16_t ZEFISEXPRESSIONSIMPLE(EC, HEXP);
ZEFAPI int16_t ZEFISEXPRESSIONSIMPLEINPUT(EC, HEXP);
ZEFAPI int16_t ZEFGETSIMPLEINPUTSUBCLASS(EC, HEXP);
ZEFAPI int16_t ZEFISEXPNAMEGENERATED(EC, HEXP);
ZEFAPI int16_t ZEFISEXPNAMEUNIQUE(EC, HEXP exclude, const char *name);
ZEFAPI int16_t ZEFDESTROYEXP(EC, HEXP);
ZEFAPI int16_t ZEFENUMEXPRESSIONS(EC, ZEFENUMEXPPROC);
ZEFAPI HEXP    ZEFCLONEEXPRESSION(EC, HEXP, const char *newName, int16_t *typeResult);

ZEFAPI int16_t ZEFISITEMUSED(EC, HEXP, int16_t kind, const char *name);
ZEFAPI int16_t ZEFISNAMEDFORMULAUSED(EC, const char *name);
ZEFAPI int16_t ZEFISITEMUSEDINCOMPLEX(EC, const char *name);
ZEFAPI int16_t ZEFISFUNCTIONVARIABLEUSED(EC, HEXP, const char *funcName, const char *itemName);
ZEFAPI int16_t ZEFISITEMAGGREGATE(EC, int16_t kind, const char *name);
ZEFAPI int16_t ZEFISAGGREGATEUSED(EC, HEXP);

ZEFAPI int16_t ZEFGETEXPRESSIONTEXTLENGTH(EC, HEXP);
ZEFAPI int16_t ZEFGETEXPRESSIONTEXT(EC, HEXP, int16_t size, char *buffer);
ZEFAPI int16_t ZEFGETEXTENDEDTEXTLENGTH(EC, HEXP, int16_t dateFlag);
ZEFAPI int16_t ZEFGETEXTENDEDTEXT(EC, HEXP, int16_t size, char *buffer, int16_t dateFlag);
ZEFAPI EC      ZEFCOPYEC(EC);

ZEFAPI HEXP    ZEFPARSESTRING(EC, const char *text, const char *name, ZEFERROR *, int16_t *dataType);
ZEFAPI HEXP    ZEFPARSEFORMULA(EC, HEXP replace, const char *text, const char *name, ZEFERROR *, int16_t *dataType);
ZEFAPI int16_t ZEFVALIDNAME(EC, const char *name, ZEFERROR *);
ZEFAPI int16_t ZEFINPUTNAMEISKEYWORD(char *out, const char *name);
ZEFAPI int16_t ZEFERRORDISPLAY(HWND owner, const char *text, const ZEFERROR *);

ZEFAPI int16_t ZEFEVALUATEEXPRESSION(EC, HEXP, int16_t size, void *buffer);
ZEFAPI int16_t ZEFEVALUATEEXPRESSIONEXT(EC, HEXP, int16_t *length, void *result); /* String: result is an HGLOBAL* */

ZEFAPI int16_t   FUNDEFINEFUNCTIONS(EC);
ZEFAPI int16_t   FUNSTRVARRESULT(void *block, int16_t capacity, const char *text);
ZEFAPI HINSTANCE FUNMODULEHANDLE(void);
ZEFAPI void      FUNWININICHANGE(void);
/* the 45 built-ins, each a ZEFFUNCPROC */
ZEFAPI int16_t FUNDATEADDDAY(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEYEAR(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEMONTH(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEDAY(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEHOUR(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEMINUTE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATESECOND(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEMONTHBEGIN(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEMONTHEND(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATETOSTR(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATECONSTRUCT(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRMID(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRRIGHT(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRLEFT(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRLENGTH(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRRTRIM(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRLTRIM(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRREPEAT(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRPAD(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRCOMPARE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRIFF(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRCASE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRPROPER(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRREPLACE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRSCAN(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRSPACES(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRTODATE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRTONUMBER(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRUPPER(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERABSOLUTE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERMOD(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERTOSTR(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERTOCURRENCY(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERCOUNTRYFMT(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERROUND(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERTRUNCATE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRLOWER(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERIFF(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATEIFF(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNDATETOSTRPICTURE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNNUMBERTOSTRPICTURE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRTRIM(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNSTRTRANSLATE(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNPOWER(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);
ZEFAPI int16_t FUNWEEKDAY(EC, HEXP, int16_t capacity, void *result, const char *funcName, void **args);

ZEFAPI int16_t ZEFSETDATEPICTURE(EC, const char *time, const char *dateTime, const char *date);
ZEFAPI int16_t ZEFSETDATECONVERT(EC, const char *time, const char *dateTime, const char *date, uint16_t flags);

ZEFAPI uint32_t ZEFGETECBLOCKSIZE(EC, int16_t includeExpressions);
ZEFAPI uint32_t ZEFGETECBLOCK(EC, uint32_t size, void *buffer);
ZEFAPI int16_t  ZEFSETECCONTENTS(EC, uint32_t length, const void *block, int16_t loadExpressions, ZEFLOADERRPROC);

ZEFAPI HEXP ZEFBUILDEXPRESSION(HWND parent, EC, HEXP, uint16_t textLimit);
ZEFAPI HEXP ZEFBUILDEXPRESSIONOFTYPE(HWND parent, EC, HEXP, uint16_t textLimit, int16_t type, const char *itemName);

/* The dialog procedures of the editor and its windows (DLGPROCs of w16.h) and the window
 * procedures that subclass their controls (WNDPROCs), exported for the dialog manager. */
ZEFAPI int16_t ZEFDLGPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI int16_t ZEFERRORDLGPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI int16_t ZEFVIEWTEXTDLGPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI int16_t ZEFLISTVALUESDLGPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT EDITSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT LBFORMSSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT LBVARSSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT LBFUNCSSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT STATUSSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT ZEFERROREDITPROC(HWND, uint16_t message, WPARAM, LPARAM);
ZEFAPI LRESULT VIEWEDITSUBPROC(HWND, uint16_t message, WPARAM, LPARAM);

#ifdef __cplusplus
}
#endif
#endif
