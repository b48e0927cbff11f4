// comma_list.h - texts read as lists of items separated by commas (StrCase and
// StrTranslate). Items are numbered from 0 and taken exactly as written, blanks
// included; a list that ends with a comma has an empty last item.
#pragma once

namespace zef {

struct CommaItem {
    const char* text;  // the item's first character (not terminated)
    int length;        // its bytes
};

// Item `index` of the list; an empty item for a negative index or one the list lacks.
CommaItem commaListItem(const char* list, int index);
// The number of the first item that equals the value, -1 when none does.
int commaListIndex(const char* list, const char* value);

}  // namespace zef
