#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class PageHost;

// Sets fields of the current record of the parameters dataset and posts it at once. A file that
// cannot be written is reported with the dataset's message; the record keeps the values and the
// next post writes them again.
void gravaParametros(PageHost& host, std::initializer_list<std::pair<const char*, QString>> campos);
