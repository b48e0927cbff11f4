/* grammar.y - the formula language: a formula (one expression), a range (two expressions
   joined by AND) or a set (two or more expressions separated by commas). Every reduction
   calls a tree builder, which checks types; the first syntax or type error ends the parse
   and the error record says why and where. */

%code top {
/* 150 stack entries: the parser refuses the push beyond them with "memory exhausted". */
#define YYINITDEPTH 151
#define YYMAXDEPTH 151
}

%code requires {
#include <cstdint>
namespace zef {
/* A stack entry: start and length of the phrase's first token, and the token's stored
   block or the node or list built so far. */
struct ParseValue {
    uint16_t start;
    uint16_t length;
    uint16_t ref;
};
}
}

%code {
#include "common/library.h"
#include "parser.h"
#include "tree_builder.h"

namespace {

using zef::ParseValue;

int zefyylex(ParseValue* value) {
    int token = zef::nextToken();
    if (token < 0) token = zef::kTokEnd;
    const zef::TokenValue& scanned = zef::scannerState().value;
    // End of input leaves the current token value as it was: operator nodes built at the
    // end of the text take the last real token.
    if (token != zef::kTokEnd) zef::parserState().current = scanned;
    *value = {scanned.start, scanned.length, scanned.stored};
    return token;
}

void zefyyerror(const char* message) { zef::parserError(message); }

/* Points the error record at a token unless the builder has positioned it already. */
void pointAt(const ParseValue& token) {
    ZEFERROR& error = zef::errorRecord();
    if (error.length != 0) return;
    error.start = int16_t(token.start);
    error.length = int16_t(token.length);
}

bool failed(uint16_t node) { return zef::nodeAt(node)->dataType == zef::kInvalid; }

/* Ends an action whose builder made a node: a node that failed its check is released with
   what it holds, the error pointed at the token given. False when the parse must fail. */
bool keep(uint16_t node, const ParseValue& errorToken) {
    if (node == 0) return false;
    if (!failed(node)) return true;
    pointAt(errorToken);
    zef::releaseNode(node);
    return false;
}

/* A call node takes the start and length of the token that stands for the call. */
uint16_t placed(uint16_t node, const ParseValue& token) {
    if (node != 0 && !failed(node)) {
        zef::nodeAt(node)->start = token.start;
        zef::nodeAt(node)->length = token.length;
    }
    return node;
}

}  // namespace
}

%define api.prefix {zefyy}
%define api.pure full
%define api.value.type {zef::ParseValue}
%define parse.error simple
%expect 2

%token NUMBER 257 NAME 258 FUNCNAME 259 CONSTNAME 260 STRING 262 DATE 263 CONCAT 264
%token BADCHAR 265 UNIT 266 QUANTIFIER 267 NOMEMORY 268 AND 269

/* AND joins the two bounds of a range only at the top level, below every operator. */
%left '+' '-'
%left '*' '/'
%left '%'
%left CONCAT

%destructor { zef::releaseNode($$.ref); } expr call literal
%destructor { zef::releaseNodeList($$.ref); } item list args
%destructor { zef::releaseStored($$.ref); } NUMBER NAME FUNCNAME CONSTNAME STRING DATE

%%

start
    : expr {
        if (zef::nodeAt($1.ref)->dataType > 255) {
            /* a keyword cannot stand alone */
            zef::setError(zef::kErrKeyword, 0, 1000);
            zef::releaseNode($1.ref);
            YYABORT;
        }
        zef::parserState().result = $1.ref;
      }
    | list {
        uint16_t set = zef::buildSet($1.ref);
        if (set == 0) YYABORT;
        zef::parserState().result = set;
      }
    | expr AND expr {
        uint16_t range = zef::buildRange($1.ref, $3.ref);
        if (range == 0) YYABORT;
        zef::parserState().result = range;
      }
    ;

item
    : expr { $$.ref = zef::startList($1.ref); if ($$.ref == 0) YYABORT; }
    ;

list
    : item ',' expr { $$.ref = zef::appendToList($1.ref, $3.ref); if ($$.ref == 0) YYABORT; }
    | list ',' expr { $$.ref = zef::appendToList($1.ref, $3.ref); if ($$.ref == 0) YYABORT; }
    ;

args
    : item
    | list
    ;

expr
    : expr '+' expr {
        zef::scannerState().unitWord = zef::kUnitNone;
        $$.ref = zef::buildOperator(zef::kNodePlus, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | expr '-' expr {
        zef::scannerState().unitWord = zef::kUnitNone;
        $$.ref = zef::buildOperator(zef::kNodeMinus, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | expr '*' expr {
        $$.ref = zef::buildOperator(zef::kNodeMultiply, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | expr '/' expr {
        $$.ref = zef::buildOperator(zef::kNodeDivide, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | expr '%' expr {
        $$.ref = zef::buildOperator(zef::kNodePercent, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | '(' expr ')' { $$.ref = $2.ref; }
    | expr CONCAT expr {
        $$.ref = zef::buildOperator(zef::kNodeConcat, $1.ref, $3.ref);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | expr '-' expr UNIT {
        $$.ref = zef::buildOperator(zef::kNodeMinus, $1.ref, $3.ref);
        if (!keep($$.ref, zef::errorRecord().code == zef::kErrKeyword ? $4 : $3)) YYABORT;
      }
    | expr '+' expr UNIT {
        $$.ref = zef::buildOperator(zef::kNodePlus, $1.ref, $3.ref);
        if (!keep($$.ref, zef::errorRecord().code == zef::kErrKeyword ? $4 : $3)) YYABORT;
      }
    | NOMEMORY { $$.ref = 0; zef::setError(zef::kErrMemory, 0, 0); YYABORT; }
    | BADCHAR { $$.ref = 0; zef::setError(zef::kErrUnknownChar, int16_t($1.start), int16_t($1.length)); YYABORT; }
    | call
    | NAME {
        $$.ref = zef::buildLeaf(zef::kNodeItem, $1.ref);
        if ($$.ref == 0) YYABORT;
        /* ZEFVALIDNAME accepts names of no item */
        if (!zef::scannerState().nameValidation && !keep($$.ref, $1)) YYABORT;
      }
    | literal
    ;

literal
    : '-' NUMBER {
        $$.ref = zef::buildNumber($2.ref, true);
        if (!keep($$.ref, $2)) YYABORT;
      }
    | DATE {
        $$.ref = zef::buildLeaf(zef::kNodeDate, $1.ref);
        if (!keep($$.ref, $1)) YYABORT;
      }
    | STRING {
        $$.ref = zef::buildLeaf(zef::kNodeString, $1.ref);
        if ($$.ref == 0) YYABORT;
      }
    | NUMBER {
        $$.ref = zef::buildNumber($1.ref, false);
        if (!keep($$.ref, $1)) YYABORT;
      }
    ;

call
    : CONSTNAME {
        $$.ref = placed(zef::buildCall($1.ref, 0, 0), $1);
        if (!keep($$.ref, $1)) YYABORT;
      }
    | FUNCNAME '*' ')' {
        $$.ref = placed(zef::buildCall($1.ref, 0, zef::kCallStar), $2);
        if (!keep($$.ref, zef::errorRecord().code == zef::kErrSyntax ? $2 : $1)) YYABORT;
      }
    | FUNCNAME QUANTIFIER ')' {
        $$.ref = placed(zef::buildCall($1.ref, 0, zef::kCallQuantifier), $1);
        zef::scannerState().quantifier = 0;
        int16_t code = zef::errorRecord().code;
        if (!keep($$.ref, code == zef::kErrKeyword || code == zef::kErrMisKeyword ? $2 : $1)) YYABORT;
      }
    | FUNCNAME ')' {
        $$.ref = placed(zef::buildCall($1.ref, 0, 0), $1);
        if (!keep($$.ref, $1)) YYABORT;
      }
    | FUNCNAME QUANTIFIER args ')' {
        $$.ref = placed(zef::buildCall($1.ref, $3.ref, zef::kCallQuantifier), $1);
        zef::scannerState().quantifier = 0;
        int16_t code = zef::errorRecord().code;
        if (!keep($$.ref, code == zef::kErrKeyword || code == zef::kErrMisKeyword ? $2 : $1)) YYABORT;
      }
    | FUNCNAME args ')' {
        $$.ref = placed(zef::buildCall($1.ref, $2.ref, 0), $1);
        if (!keep($$.ref, $1)) YYABORT;
      }
    ;

%%

namespace zef {

ParserState& parserState() {
    static ParserState state;
    return state;
}

int parse() {
    parserState() = ParserState{};
    // A unit or quantifier read just before a failed parse ended must not reach the next one.
    scannerState().unitWord = kUnitNone;
    scannerState().quantifier = 0;
    if (zefyyparse() == 0) return 0;
    // A syntax error after the start symbol was reduced («x AND y AND z»).
    releaseNode(parserState().result);
    parserState().result = 0;
    return 1;
}

}  // namespace zef
