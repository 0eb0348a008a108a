// The code page unlocked, proving the change with the emergency code; the code stays "12345678" so
// the steps after this one still find it.
#include <QCheckBox>
#include <QPushButton>

#include "pages/pagina_cod_ativa.h"
#include "shell/fativacao.h"
#include "shell/labelled_edit.h"
#include "shot_registry.h"
#include "support/controls.h"

static RegisterShot codigo{90, "codigo", [](ShotContext& c) {
                               control<QPushButton>(c.window, "BtnCodAtivacao")->click();
                               auto* p = c.window.pagina<PaginaCodAtiva>();
                               if (!p->CheckMudaCodigo->isChecked()) p->CheckMudaCodigo->click();
                               if (!p->Checkemergencia->isChecked()) p->Checkemergencia->click();
                               p->EdtCodigo->setText(QStringLiteral("emergencia"));
                               p->EdtNovoCodigo->setText(QStringLiteral("12345678"));
                               p->EdtNovoCodigo2->setText(QStringLiteral("12345678"));
                               c.save(QStringLiteral("12-codigo-") + c.mode);
                               p->BtnTrocarCod->click();
                           }};
