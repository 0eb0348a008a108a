#pragma once

#include <QString>

// An input that an operation refuses before anything is sent: the message to show, the field it
// concerns (each operation names its own fields) and whether that field is emptied.
template <typename Campo>
struct Recusa {
    QString mensagem;
    Campo campo;
    bool esvazia = true;
};
