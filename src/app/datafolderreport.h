#pragma once

#include <QString>

namespace velmora {

// The text of "velmo --data-folders", so that an installation can be checked: the folder whose
// help pages the program opens and every folder whose style sheets it offers, one a line as
// "help: FOLDER" and "styles: FOLDER", or "not found" in place of the folder. Needs the
// application object (the folders are found from the program's own place).
QString DataFolderReport();

}  // namespace velmora
