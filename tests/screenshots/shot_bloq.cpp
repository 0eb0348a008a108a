// The block page after blocking the device and unblocking it again.
#include <QPushButton>

#include "pages/pagina_bloq.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shot_registry.h"
#include "support/controls.h"

// Order 80; the device is unblocked again before the picture, so the steps after it (90, 95) find
// it unblocked.
static RegisterShot bloqueio{80, "bloqueio", [](ShotContext& c) {
                                 control<QPushButton>(c.window, "BtnBloquearSAT")->click();
                                 auto* p = c.window.pagina<PaginaBloq>();
                                 p->EdtCodAtiv6->setText(QStringLiteral("12345678"));
                                 p->BitBloquSAT->click();
                                 p->EdtCodAtiv6->setText(QStringLiteral("12345678"));
                                 p->BitBtn5->click();
                                 // The picture shows the page after the unblock, not the block.
                                 c.save(QStringLiteral("11-bloqueio-") + c.mode);
                             }};
