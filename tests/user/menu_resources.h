// The menu the menu tests use: the dictionary's bar, with a grayed and a nested item added.
#pragma once

#include "w16res.h"

namespace kit {

inline const w16res::Resources& menuResources() {
    static const w16res::Resources r = {
        {{"TVTOOLMENU",
          {{"File(&F)", 0, 0, {{"Exit(&X)", 109}}},
           {"Edit(&E)",
            0,
            0,
            {{"Undo(&U)\tCtrl+Z", 201},
             {"Cut(&T)\tCtrl+X", 202},
             {"Copy(&C)\tCtrl+C", 203},
             {"Paste(&P)\tCtrl+V", 204},
             {nullptr, 0, MF_SEPARATOR},
             {"Clear(&L)", 205, MF_GRAYED},
             {"More(&M)", 0, 0, {{"Order(&O)", 305}}}}},
           {"Subject(&S)", 0, 0, {{"\xa4\x40\xaf\xeb" /* 一般 */, 3000}}},
           {"Help(&H)", 0, 0, {{"Content(&C)", 401}, {nullptr}, {"About(&A)...", 402}}}}}}};
    return r;
}

}  // namespace kit
