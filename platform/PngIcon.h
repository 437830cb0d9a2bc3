// An icon made of PNG pictures (resources or files), one a size.
#pragma once

#include <QIcon>
#include <QStringList>

// The pictures are read as PNG outright (QIcon::addFile first guesses each file's format, which loads
// every image plug-in, SVG with its library among them), and only when the icon is first asked for a
// size, a picture or whether it is null: a tray icon not yet shown, or a window icon on a display that
// draws none, costs nothing at start. A picture that cannot be read is left out.
QIcon PngIcon(const QStringList& arrFiles);
