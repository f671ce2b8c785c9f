#pragma once
// The launcher's Legion Gold conversion: the user picks any file of the folder of sheets,
// every sheet of that folder becomes a storyboard, and the launcher says when it is done.
#include <QString>

#include "ui/converters/ConversionMessages.h"

class QWidget;

namespace korvane {

class DialogServices;

void convertLegionGoldFolder(DialogServices& services, QWidget* launcher);

// The folder of a chosen file, with its trailing separator; empty when the path has none.
QString FolderOfChosenFile(const QString& path);

}  // namespace korvane
