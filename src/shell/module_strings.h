// Strings of the resource module, read with LoadStringA.
#pragma once

// Makes resourceModule the source of every string the page logic reads.
void useModuleStrings();
