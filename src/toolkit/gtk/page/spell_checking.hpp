#pragma once
// Spell checking in editable text, in the languages of the user's locale, with suggestions in the context
// menu. WebKitGTK checks nothing until it is turned on and given languages; its dictionaries are the
// system's (hunspell's, through Enchant).

#include <webkit2/webkit2.h>

namespace toolkit::gtk {

void check_spelling(WebKitWebContext* context);

}  // namespace toolkit::gtk
