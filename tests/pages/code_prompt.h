#pragma once

#include <QLineEdit>
#include <QPushButton>

#include "shell/fvalida.h"
#include "support/scripted_prompter.h"

// Answers the next activation-code prompt: types the code and presses "Validar", or closes the
// prompt when there is no code.
inline void answerCodePrompt(ScriptedPrompter& prompter, const QString& code) {
    prompter.answerDialog([code](QDialog& d) {
        if (code.isNull()) return;
        auto& prompt = static_cast<TFValida&>(d);
        prompt.EdtCodigo->setText(code);
        prompt.BtnTrocarCod->click();
    });
}
