/* minimal_host.c - the smallest complete host of the ZEF21 formula engine: one container,
 * two data items whose values the host supplies, the built-in functions, one formula
 * parsed, checked and evaluated.
 *
 *   cc minimal_host.c $(pkg-config --cflags --libs zef21) -o minimal_host */
#include <stdio.h>
#include <string.h>

#include "zef21.h"

/* The value procedure of both data items: the engine asks by name. */
static int16_t item_value(EC ec, HEXP formula, int16_t capacity, void *result, const char *name) {
    (void)ec; (void)formula; (void)capacity;
    KITNUMFROMTEXT((uint8_t *)result, strcmp(name, "Qty") == 0 ? "5" : "7.3");
    return 1;
}

static int add_number_item(EC ec, const char *name) {
    ExpressionItem item;
    memset(&item, 0, sizeof item);
    item.kind = ZEF_KIND_DATAITEM;
    item.dataType = DT_NUMBER;
    item.entry = (ZEFPROC)item_value;
    strcpy(item.displayName, name);
    return ZEFADDEXPRESSIONITEM(ec, &item);
}

int main(void) {
    EC ec = ZEFCREATEEC(0, NULL, NULL, 0);
    if (!ec || !add_number_item(ec, "Qty") || !add_number_item(ec, "Price") || !FUNDEFINEFUNCTIONS(ec)) return 1;

    ZEFERROR error;
    int16_t type;
    HEXP amount = ZEFPARSEFORMULA(ec, 0, "NumberRound(Qty * Price, 2)", "Amount", &error, &type);
    if (!amount) {
        fprintf(stderr, "error %d at %d (length %d)\n", error.code, error.start, error.length);
        return 1;
    }

    uint8_t value[ZEF_VALUE_SIZE];
    char text[64];
    if (type != DT_NUMBER || !ZEFEVALUATEEXPRESSION(ec, amount, sizeof value, value)) return 1;
    KITNUMTOTEXT(value, text, sizeof text);
    printf("Amount = %s\n", text);

    /* A formula that does not parse tells why and where. */
    if (!ZEFPARSEFORMULA(ec, 0, "Qty + 'five'", "Bad", &error, &type))
        printf("Bad: error %d at %d, length %d\n", error.code, error.start, error.length);

    ZEFDESTROYEC(ec);
    return 0;
}
