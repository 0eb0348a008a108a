#pragma once

#include <QString>

// An input that an operation refuses before anything is sent: the message to show, the field it
// concerns (each operation names its own fields), whether that field is emptied and whether it
// then gets the focus (a few operations leave the focus where it was).
template <typename Campo>
struct Recusa {
    QString mensagem;
    Campo campo;
    bool esvazia = true;
    bool foca = true;
};
