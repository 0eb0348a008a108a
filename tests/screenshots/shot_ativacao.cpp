// The activation page after activating the factory-fresh device.
#include <QComboBox>
#include <QPushButton>

#include "pages/pagina_ativacao.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shot_registry.h"
#include "support/controls.h"

// Order 20 runs this before the other steps shown, so later steps find the device activated with
// code 12345678.
static RegisterShot ativacao{20, "ativacao", [](ShotContext& c) {
                                 control<QPushButton>(c.window, "BtnAtivacao")->click();
                                 auto* p = c.window.pagina<PaginaAtivacao>();
                                 p->EdtCodAtiv2->setText(QStringLiteral("12345678"));
                                 p->EdtCodAtiv2Conf->setText(QStringLiteral("12345678"));
                                 p->EdtCNPJContrib->setDigits(QStringLiteral("11222333000181"));
                                 p->cbo->setCurrentIndex(25);  // SP
                                 // No confirmation answer is queued, because ScreenshotPrompter
                                 // answers every confirmation with OK.
                                 p->BtnAtivar->click();
                                 c.save(QStringLiteral("02-ativacao-") + c.mode);
                             }};
