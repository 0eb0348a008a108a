// The association page after associating the commercial application.
#include <QPushButton>

#include "pages/pagina_assoc_ass.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shell/radio_group.h"
#include "shot_registry.h"
#include "support/controls.h"

// Order 30 puts this after the activation step (20), which activated the device with the same code
// 12345678 used here; the picture is saved after the association click, named 03-associacao-
// followed by the mode.
static RegisterShot associacao{30, "associacao", [](ShotContext& c) {
                                   control<QPushButton>(c.window, "BtnAssocAssin")->click();
                                   auto* p = c.window.pagina<PaginaAssocAss>();
                                   p->EdtCNPJSw->setDigits(QStringLiteral("61099834000190"));
                                   p->rgAssinatura->setItemIndex(0);
                                   p->EdtAssinatura->setText(QString(344, QLatin1Char('A')));
                                   p->EdtCodAtiv3->setText(QStringLiteral("12345678"));
                                   p->BitAssociar->click();
                                   c.save(QStringLiteral("03-associacao-") + c.mode);
                               }};
