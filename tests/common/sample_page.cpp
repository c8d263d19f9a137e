#include "sample_page.h"

#include <cstdio>
#include <cstring>

#include "content/layout_table.h"
#include "content/page_content.h"
#include "content/page_job.h"

namespace {

// Label ids of the rows, 6700 + row number.
unsigned labelId(int row)
{
    return 6700u + static_cast<unsigned>(row);
}

void addRow(StringTable &t, int row, int shown, int x, int y, int align, const char *label)
{
    char text[128];
    snprintf(text, sizeof text, "%d, %u, 0, %d, %d, %d, 0, 0", shown, labelId(row), x, y, align);
    t[4000u + static_cast<unsigned>(row)] = text;
    if (label != nullptr)
        t[labelId(row)] = label;
}

void copyText(char *out, size_t size, const char *text)
{
    strncpy(out, text, size - 1);
}

}  // namespace

StringTable samplePageStrings()
{
    StringTable t = {
        {6300, "Configuration Page"},
        {6424, "Model: %s"},
        {6425, "Printer Settings Report"},
        {6426, "Version 1.0"},
        {6427, "Paper Handling"},
        {6428, "Network"},
        {6429, "Paper Sources"},
        {6430, "Options"},
        {6431, "Memory"},
        {6303, "Stored Files"},
        {6440, "Special"},
        {6506, "On"},
        {6507, "Off"},
        {6512, "The network interface is disabled."},
        {6513, "%d Mbps"},
        {6514, "Font %d"},
        {6515, "Macro %d"},
        {6516, "Form"},
        {6517, "Symbol Set"},
        {6518, "Pattern"},
        {6519, "Overlay"},
        {6520, "Data"},
        {6521, "Script"},
        {6522, "Stamp"},
        {6523, "Logo"},
        {6524, "Other"},
        {6526, "None"},
        {6527, "%d MB"},
        {6528, "Auto"},
        {6529, "Disabled"},
        {6530, "Enabled"},
        {6531, "%d min"},
        {6532, "%d sec"},
        {6533, "%d.%d mm"},
        {6534, "Letter"},
        {6535, "Legal"},
        {6539, "A4"},
        {6540, "A5"},
        {6549, "Envelope DL"},
        {6562, "%d.%02d in"},
    };
    // Rows 0 to 2 and 19 are loaded but never drawn.
    for (int row : {0, 1, 2, 19})
        addRow(t, row, 0, 0, 0, 1, nullptr);

    // Left column: paper sources and custom paper.
    addRow(t, 3, 1, 80, 142, 1, "Default Source");
    addRow(t, 4, 1, 75, 151, 1, "Paper Size");
    addRow(t, 5, 1, 85, 159, 1, "Tray 1");
    addRow(t, 6, 1, 85, 166, 1, "Tray 2");
    addRow(t, 7, 1, 85, 173, 1, "Tray 3");
    addRow(t, 8, 1, 85, 180, 1, "Tray 4");
    addRow(t, 9, 1, 75, 190, 1, "Further Source");
    addRow(t, 10, 1, 85, 198, 1, "Manual Feed");
    addRow(t, 11, 1, 75, 208, 1, "Custom Paper");
    addRow(t, 12, 1, 85, 216, 1, "Width");
    addRow(t, 13, 1, 85, 223, 1, "Length");
    // Right column: network, then the tray states.
    addRow(t, 28, 1, 340, 142, 1, "IP Address");
    addRow(t, 29, 1, 340, 149, 1, "Subnet Mask");
    addRow(t, 30, 1, 340, 156, 1, "Gateway");
    addRow(t, 31, 1, 340, 163, 1, "Network");
    addRow(t, 32, 1, 340, 170, 1, "Link Speed");
    addRow(t, 33, 1, 340, 177, 1, "Node ID");
    addRow(t, 34, 1, 340, 184, 1, "Host Name");
    addRow(t, 14, 1, 335, 196, 1, "Tray Status");
    addRow(t, 15, 1, 345, 204, 1, "Tray 1 Sensor");
    addRow(t, 16, 1, 345, 211, 1, "Tray 2 Sensor");
    addRow(t, 17, 1, 345, 218, 1, "Tray 3 Sensor");
    addRow(t, 18, 1, 345, 225, 1, "Tray 4 Sensor");
    addRow(t, 20, 1, 345, 233, 1, "Tray 1 Lock");
    addRow(t, 21, 1, 345, 240, 1, "Tray 2 Lock");
    addRow(t, 22, 1, 345, 247, 1, "Tray 3 Lock");
    addRow(t, 23, 1, 345, 254, 1, "Tray 4 Lock");
    // Beside the fixed "Duplex" label, then the options and memory.
    addRow(t, 25, 1, 80, 254, 1, "");
    addRow(t, 26, 1, 80, 262, 1, "Toner Save");
    addRow(t, 24, 1, 80, 300, 1, "Sleep Delay");
    addRow(t, 27, 1, 80, 307, 1, "Auto Continue");
    addRow(t, 37, 1, 80, 333, 1, "Firmware");
    addRow(t, 38, 1, 80, 339, 1, "Installed Memory");
    return t;
}

StatusRecord samplePageRecord()
{
    StatusRecord r;
    memset(&r, 0, sizeof r);
    r.customDimensionA = 210000;
    r.customDimensionB = 297000;
    r.capacityBytes = 64u << 20;
    copyText(r.deviceName, sizeof r.deviceName, "QX-2400 Laser");
    copyText(r.row37Text, sizeof r.row37Text, "FW 2.14.0");
    r.defaultSource = 2;
    const uint8_t trays[4] = {9, 9 | 128, 1, 0};
    memcpy(r.trayPaper, trays, sizeof trays);
    r.auxSourcePaper = 27;
    r.trayFlags = 0x31;
    r.optionByteA = 0x83;
    r.flags = kFlagFileList | kFlagTrayStates | kFlagSettingRow25;
    r.optionByteB = 2;
    const uint8_t ip[4] = {20, 1, 168, 192}, mask[4] = {0, 255, 255, 255},
                  gate[4] = {1, 1, 168, 192};
    memcpy(r.address1, ip, 4);
    memcpy(r.address2, mask, 4);
    memcpy(r.address3, gate, 4);
    copyText(r.netIdText, sizeof r.netIdText, "00:1B:2C:3D:4E:5F");
    r.netFlags = 0x81;
    copyText(r.netNameText, sizeof r.netNameText, "office-printer-2");
    const struct {
        const char *name;
        uint8_t kind;
    } files[] = {
        {"Letterhead.frm", 4},
        {"Invoice.mac", 2},
        {"Courier.fnt", 0},
        {"Logo.ovl", 7},
    };
    for (size_t i = 0; i < kFileEntryCount; ++i)
        r.files[i].kind = 255;
    for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i) {
        copyText(r.files[i].name, sizeof r.files[i].name, files[i].name);
        r.files[i].kind = files[i].kind;
    }
    return r;
}

void prepareSamplePage(PageJob &job, const TextSource &texts, const StatusRecord &record)
{
    job.texts = &texts;
    job.record = record;
    loadLayoutTable(job);
    buildPage(job, job.page);
}
