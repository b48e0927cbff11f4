// keyboard.cpp - the United States keyboard layout.
#include "platform/windows/keyboard.h"

#include <cstring>

#include "platform/platform.h"

namespace w16 {
namespace {

// Translates virtual keys to characters and back from one punctuation table and one string of
// shifted digits, so an edit to either changes both directions. CharacterOfKey settles letters
// first, then Control, digits, 0x60 to 0x69 and the named keys, and searches the table last.
// KeyOfCharacter reads the same data backwards and reports Shift separately. Neither keeps state
// between calls.
struct KeyCharacters {
    uint16_t key;
    char plain, shifted;
};
constexpr KeyCharacters kPunctuation[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'},
    {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
    {0xDE, '\'', '"'}, {0x6A, '*', '*'}, {0x6B, '+', '+'}, {0x6D, '-', '-'}, {0x6E, '.', '.'},
    {0x6F, '/', '/'}};
// Indexed by the digit's value: '2' - '0' is 2, which gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

uint8_t CharacterOfKey(uint16_t key, bool shift, bool control) {
    if (key >= 'A' && key <= 'Z') {
        if (control) return uint8_t(key - 'A' + 1);
        return uint8_t(shift ? key : key - 'A' + 'a');
    }
    // Letters have returned by now, so with Control held only Return still gives a character.
    if (control) return key == VK_RETURN ? '\n' : 0;
    if (key >= '0' && key <= '9') return uint8_t(shift ? kShiftedDigits[key - '0'] : key);
    if (key >= 0x60 && key <= 0x69) return uint8_t('0' + key - 0x60);
    switch (key) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_ESCAPE: return 27;
        default: break;
    }
    for (const KeyCharacters& k : kPunctuation) {
        if (k.key == key) return uint8_t(shift ? k.shifted : k.plain);
    }
    return 0;
}

bool KeyOfCharacter(uint8_t c, uint16_t& key, bool& shift) {
    shift = false;
    if (c >= 'a' && c <= 'z') return key = uint16_t(c - 'a' + 'A'), true;
    if (c >= 'A' && c <= 'Z') return key = c, shift = true, true;
    if (c >= '0' && c <= '9') return key = c, true;
    // Zero is kept out because strchr would match the terminator, at index 10, and give key 0x3A.
    // '*' is at index 8, so it becomes Shift with '8'.
    if (const char* p = c != 0 ? std::strchr(kShiftedDigits, c) : nullptr)
        return key = uint16_t('0' + (p - kShiftedDigits)), shift = true, true;
    switch (c) {
        case ' ': return key = VK_SPACE, true;
        case '\r': return key = VK_RETURN, true;
        case '\t': return key = VK_TAB, true;
        case 8: return key = VK_BACK, true;
        case 27: return key = VK_ESCAPE, true;
        default: break;
    }
    for (const KeyCharacters& k : kPunctuation) {
        // Keys below 0xBA are passed over, so '+' gives 0xBB with Shift, not 0x6B.
        if (k.key >= 0xBA && (k.plain == char(c) || k.shifted == char(c))) {
            key = k.key;
            shift = k.shifted == char(c);
            return true;
        }
    }
    return false;
}

}  // namespace w16
