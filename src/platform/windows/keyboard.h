// keyboard.h - the keyboard layout of the layer (the United States layout): the character
// a virtual key gives, for TranslateMessage, and the key that types a character, for
// displays that send keys.
#pragma once

#include <cstdint>

namespace w16 {

// The character of a key with Shift and Control as given (Control with a letter gives its
// control character); 0 when the key gives none.
uint8_t CharacterOfKey(uint16_t virtualKey, bool shift, bool control);
// The key and Shift state that type a character; false when no key of the layout does.
bool KeyOfCharacter(uint8_t character, uint16_t& virtualKey, bool& shift);

}  // namespace w16
