// The code prompt, as the pages ask for it.
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shell/prompter.h"

std::optional<QString> TFAtivacao::pedeCodigoAtivacao() {
    prompter().execDialog(*FValida);
    return FValida->codigo();
}
