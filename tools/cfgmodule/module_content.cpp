#include "module_content.h"

#include "module_image.h"

namespace {

const uint32_t kSetFont = 0x40;  // DS_SETFONT: the template names a font

// Reads little-endian values from one resource's data, never past its end;
// the first read that would go past leaves it failed.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool failed() const { return failed_; }
    size_t at() const { return at_; }

    uint16_t u16()
    {
        if (!take(2))
            return 0;
        return static_cast<uint16_t>(data_[at_ - 2] | data_[at_ - 1] << 8);
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | static_cast<uint32_t>(u16()) << 16;
    }
    void skip(size_t n) { take(n); }
    // To the next multiple of four from the start of the data.
    void align() { skip((4 - at_ % 4) % 4); }

    // A text of UTF-16 units ending with a zero unit.
    std::u16string text()
    {
        std::u16string s;
        for (uint16_t c = u16(); !failed_ && c != 0; c = u16())
            s.push_back(static_cast<char16_t>(c));
        return s;
    }
    // A text or, after 0xFFFF, a number (an atom or resource id).
    void textOrNumber(uint16_t *number, std::u16string *name)
    {
        *number = 0;
        name->clear();
        const uint16_t first = u16();
        if (first == 0xFFFF) {
            *number = u16();
        } else if (first != 0) {
            name->push_back(static_cast<char16_t>(first));
            *name += text();
        }
    }

private:
    bool take(size_t n)
    {
        if (failed_ || size_ - at_ < n) {
            failed_ = true;
            return false;
        }
        at_ += n;
        return true;
    }

    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
    bool failed_ = false;
};

bool fail(std::string *problem, const std::string &what)
{
    *problem = what;
    return false;
}

// The resource data read so far, at most as much as the file holds: each
// resource's data is read once, so a module whose resources add up to more
// share their data (a hostile file, whose entries all lead to one block of
// strings, would otherwise be read tens of thousands of times over).
class ReadBudget {
public:
    explicit ReadBudget(size_t fileSize) : left_(fileSize) {}

    bool take(const ResourceEntry &entry, std::string *problem)
    {
        if (entry.size > left_)
            return fail(problem, "the resources' data add up to more than the file holds: "
                                 "resources share their data");
        left_ -= entry.size;
        return true;
    }

private:
    size_t left_;
};

// A block of the string table holds strings (id - 1) * 16 to id * 16 - 1,
// each a count of UTF-16 units and the units.
bool readStringBlock(const uint8_t *data, size_t size, unsigned block,
                     std::map<unsigned, std::u16string> *strings, std::string *problem)
{
    Reader r(data, size);
    for (unsigned i = 0; i < 16; ++i) {
        const size_t length = r.u16();
        std::u16string s;
        s.reserve(length <= size ? length : size);
        for (size_t k = 0; k < length && !r.failed(); ++k)
            s.push_back(static_cast<char16_t>(r.u16()));
        if (r.failed())
            return fail(problem, "string block " + std::to_string(block) + " (strings " +
                                     std::to_string((block - 1) * 16) + " to " +
                                     std::to_string(block * 16 - 1) + ") runs past its data");
        if (!s.empty())
            (*strings)[(block - 1) * 16 + i] = s;
    }
    return true;
}

// A dialog template, in either of its two forms: the extended one (version 1,
// signature 0xFFFF) that resource compilers write for DIALOGEX, or the
// classic one.
bool readDialog(const uint8_t *data, size_t size, unsigned id, DialogTemplate *out,
                std::string *problem)
{
    Reader r(data, size);
    const bool extended =
        size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    size_t count;
    if (extended) {
        r.skip(4 + 4 + 4);  // version and signature, help id, extended style
        out->style = r.u32();
        count = r.u16();
    } else {
        out->style = r.u32();
        r.skip(4);  // extended style
        count = r.u16();
    }
    r.skip(8);  // position and size
    uint16_t number;
    std::u16string name;
    r.textOrNumber(&number, &name);  // menu
    r.textOrNumber(&number, &name);  // window class
    r.text();                        // caption
    if (out->style & kSetFont) {
        out->font.points = r.u16();
        if (extended) {
            out->font.weight = r.u16();
            out->font.italic = (r.u16() & 0xFF) != 0;  // italic, then the character set
        }
        out->font.face = r.text();
    }
    for (size_t i = 0; i < count && !r.failed(); ++i) {
        r.align();
        DialogControl control;
        if (extended) {
            r.skip(4 + 4);  // help id, extended style
            control.style = r.u32();
        } else {
            control.style = r.u32();
            r.skip(4);  // extended style
        }
        control.x = static_cast<int16_t>(r.u16());
        control.y = static_cast<int16_t>(r.u16());
        control.width = static_cast<int16_t>(r.u16());
        control.height = static_cast<int16_t>(r.u16());
        control.id = extended ? r.u32() : r.u16();
        r.textOrNumber(&control.classAtom, &control.className);
        r.textOrNumber(&number, &name);  // title
        r.skip(r.u16());                 // creation data
        if (!r.failed())
            out->controls.push_back(control);
    }
    if (r.failed())
        return fail(problem, "dialog " + std::to_string(id) + " runs past its data");
    return true;
}

// An icon group: a header and one entry of 14 bytes for each image, whose last
// two bytes are the id of the image's icon resource.
bool readIconGroup(const ModuleImage &image, const ResourceEntry &entry, IconGroup *group,
                   std::string *problem)
{
    Reader r(image.dataOf(entry), entry.size);
    r.skip(4);  // reserved, type
    const size_t count = r.u16();
    for (size_t i = 0; i < count && !r.failed(); ++i) {
        r.skip(12);
        const uint16_t imageId = r.u16();
        if (r.failed())
            break;
        ++group->images;
        if (image.find(kResourceIcon, imageId) == nullptr)
            group->missingImages.push_back(imageId);
    }
    if (r.failed())
        return fail(problem, "icon " + std::to_string(entry.id) + " runs past its data");
    return true;
}

}  // namespace

bool readModuleContent(const uint8_t *data, size_t size, const std::vector<unsigned> &dialogIds,
                       const std::vector<unsigned> &iconIds, ModuleContent *out,
                       std::string *problem)
{
    *out = ModuleContent();
    ModuleImage image;
    if (!image.read(data, size, problem))
        return false;
    ReadBudget budget(size);
    for (const ResourceEntry *block : image.all(kResourceString)) {
        // Block 0 holds no strings.
        if (block->id == 0)
            continue;
        if (out->language == 0)
            out->language = block->language;
        if (!budget.take(*block, problem) ||
            !readStringBlock(image.dataOf(*block), block->size, block->id, &out->strings, problem))
            return false;
    }
    for (unsigned id : dialogIds) {
        const ResourceEntry *dialog = image.find(kResourceDialog, static_cast<uint16_t>(id));
        if (dialog == nullptr)
            continue;
        DialogTemplate dialogTemplate;
        if (!budget.take(*dialog, problem) ||
            !readDialog(image.dataOf(*dialog), dialog->size, id, &dialogTemplate, problem))
            return false;
        out->dialogs[id] = dialogTemplate;
    }
    for (unsigned id : iconIds) {
        const ResourceEntry *group = image.find(kResourceIconGroup, static_cast<uint16_t>(id));
        if (group == nullptr)
            continue;
        IconGroup iconGroup;
        if (!budget.take(*group, problem) || !readIconGroup(image, *group, &iconGroup, problem))
            return false;
        out->iconGroups[id] = iconGroup;
    }
    return true;
}
