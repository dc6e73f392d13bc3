/*
 * Paints a status label as a coloured pill sized to its text. The setters store the label and
 * colours and ask for a repaint; measuring and painting share the font of policePastille(), so the
 * text fits the width computed for it.
 */
#include "ui/ecrans/production/PastilleStatut.h"

#include <QPainter>

#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/LibelleStatut.h"

namespace
{

QFont policePastille(const QFont &base)
{
    return police(base, Typo::Legende, QFont::Bold);
}

}

PastilleStatut::PastilleStatut(const QString &libelle, const QColor &couleur, QWidget *parent)
    : QWidget(parent)
    , m_libelle(libelle)
    , m_couleur(couleur)
{
    setObjectName(QStringLiteral("pastilleStatut"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(libelle);
}

PastilleStatut::PastilleStatut(const LibelleStatut &statut, QWidget *parent)
    : PastilleStatut(statut.libelle, statut.couleur, parent)
{
}

PastilleStatut::~PastilleStatut() = default;

void PastilleStatut::definir(const QString &libelle, const QColor &couleur)
{
    m_libelle = libelle;
    m_couleur = couleur;
    setAccessibleName(libelle);
    // A new label changes sizeHint(), so the layout must be told; definirFond() needs just a
    // repaint.
    updateGeometry();
    update();
}

void PastilleStatut::definir(const LibelleStatut &statut)
{
    definir(statut.libelle, statut.couleur);
}

void PastilleStatut::definirFond(const QColor &fond)
{
    m_fond = fond;
    update();
}

const QString &PastilleStatut::libelle() const
{
    return m_libelle;
}

const QColor &PastilleStatut::couleur() const
{
    return m_couleur;
}

QSize PastilleStatut::sizeHint() const
{
    const QFont f = policePastille(font());
    // The font's height plus 6 takes over once it exceeds Hauteur::pastille, so large text is not
    // cut off.
    return { Dessin::largeurPilule(f, m_libelle), qMax(Hauteur::pastille, QFontMetrics(f).height() + 6) };
}

QSize PastilleStatut::minimumSizeHint() const
{
    return sizeHint();
}

void PastilleStatut::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fond = m_fond;
    // An invalid colour means that no band was set; passing one to definirFond() brings the tint
    // back.
    if (!fond.isValid()) {
        fond = m_couleur;
        fond.setAlphaF(0.14f);
    }
    Dessin::pilule(p, QRectF(rect()), m_libelle, policePastille(font()), m_couleur, fond);
}
