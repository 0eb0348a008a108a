#pragma once

#include <QString>
#include <QStringList>

// How a memo shows text. Laying out one line costs time and memory in proportion to its length
// (a memo never wraps), and a device answer can carry a CF-e or a log in Base64 as one line of
// megabytes: such a line is shown shortened. What the program keeps or writes is never shortened.

// The most characters of one line that a memo shows.
inline constexpr qsizetype kMemoLineLimit = 10000;

// The lines of the texts, each text cut at CR, LF or CRLF as a memo cuts it.
QStringList memoLines(const QStringList& texts);

// The line as a memo shows it: whole up to kMemoLineLimit characters; a longer one cut to its
// first kMemoLineLimit characters (never inside a surrogate pair) and followed by
// "… (N caracteres)", N being the whole line's length.
QString shownLine(const QString& line);
