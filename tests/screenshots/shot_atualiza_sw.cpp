// The update page after the device has answered.
#include <QPushButton>

#include "pages/pagina_atualiza_sw.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shot_registry.h"
#include "support/controls.h"

// Order 95 runs this after the code step (90), which leaves the code at 12345678, so the code
// typed here still matches.
static RegisterShot atualizacao{95, "atualizacao", [](ShotContext& c) {
                                    control<QPushButton>(c.window, "BitAtualizaSW")->click();
                                    auto* p = c.window.pagina<PaginaAtualizaSW>();
                                    p->EdtCodAtiv7->setText(QStringLiteral("12345678"));
                                    p->BtnAtualizarSW->click();
                                    // The picture is taken after the click, showing the device's
                                    // answer.
                                    c.save(QStringLiteral("13-atualizacao-") + c.mode);
                                }};
