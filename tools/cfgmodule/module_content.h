// What a resource module holds of what the utility uses: its strings, its
// dialogs and its window icon, read from the module's file by ModuleImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A control of a dialog template: its id and window class, by atom (0x0080
// button, 0x0082 static text, ...) or by name.
struct DialogControl {
    uint32_t id;
    uint16_t classAtom;        // 0 when the class is named
    std::u16string className;  // empty when it is an atom
    uint32_t style = 0;
    // Its place in dialog units.
    int16_t x = 0, y = 0, width = 0, height = 0;
};

// The font a dialog template names (DS_SETFONT); no face when it names none.
struct DialogFont {
    std::u16string face;
    int points = 0;
    int weight = 400;
    bool italic = false;
};

struct DialogTemplate {
    uint32_t style;
    std::vector<DialogControl> controls;
    DialogFont font;
};

struct IconGroup {
    size_t images = 0;                    // images the group lists
    std::vector<unsigned> missingImages;  // ids of those the module lacks
};

struct ModuleContent {
    // Every string of the module's string table that is not empty, as UTF-16.
    std::map<unsigned, std::u16string> strings;
    // The dialog templates the module has, by id.
    std::map<unsigned, DialogTemplate> dialogs;
    // The icon groups the module has, by id.
    std::map<unsigned, IconGroup> iconGroups;
    // The language of its string table (of its first block), 0 when it has
    // none: a Windows language id such as 0x0419.
    uint16_t language = 0;
};

// Reads the strings, the dialogs `dialogIds` and the icon groups `iconIds` of
// the module file of `size` bytes at `data`. False, with what is wrong in
// `problem`, when the file is unreadable: no module, a structure outside the
// file, a string block, dialog or icon group that runs past its data, or
// resources whose data add up to more than the file holds (they share it).
bool readModuleContent(const uint8_t *data, size_t size, const std::vector<unsigned> &dialogIds,
                       const std::vector<unsigned> &iconIds, ModuleContent *out,
                       std::string *problem);
