#include "ui/widgets/CarteDegrade.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/theme/Couleurs.h"
#include "ui/theme/Degrade.h"

CarteDegrade::CarteDegrade(QStringList couleurs, QWidget *contenu, QWidget *parent)
    : QFrame(parent)
    , m_couleurs(std::move(couleurs))
{
    setObjectName(QStringLiteral("carteDegrade"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    colorerTexte();
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(20, 18, 20, 18);
    if (contenu)
        disposition->addWidget(contenu);
}

CarteDegrade::~CarteDegrade() = default;

void CarteDegrade::definirCouleurs(const QStringList &couleurs)
{
    if (couleurs == m_couleurs)
        return;
    m_couleurs = couleurs;
    colorerTexte();
    update();
}

void CarteDegrade::colorerTexte()
{
    // Children that set no colour of their own inherit this palette.
    QPalette p = palette();
    const QColor texte = couleurTexte();
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(role, texte);
    setPalette(p);
    // Under an application style sheet palettes do not reach the children; a rule does, and a child's own rule wins.
    setStyleSheet(QStringLiteral("QLabel, QAbstractButton { color: %1; background: transparent; }").arg(texte.name()));
}

QColor CarteDegrade::couleurTexte() const
{
    return texteSurDegrade(m_couleurs);
}

void CarteDegrade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(forme, Degrade::depuis(m_couleurs));
}
