/*
 * Presents a kept exception as a translated title and message in one EtatVide that fills the
 * widget. The constructor sets no text: showEvent asks for a refresh, and retranslate builds both
 * texts again from the exception.
 */
#include "ui/racine/EcranStockageIllisible.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "ui/MessageErreur.h"
#include "ui/widgets/EtatVide.h"

EcranStockageIllisible::EcranStockageIllisible(std::exception_ptr erreur, QWidget *parent)
    : Traduisible(parent)
    , m_erreur(std::move(erreur))
    , m_etat(new EtatVide(QStringLiteral("report"), this))
{
    setObjectName(QStringLiteral("stockageIllisible"));
    // The path can be copied, to give to whoever repairs the file.
    m_etat->message()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As plain text, a "<" or "&" in a path or system message shows literally instead of being
    // read as markup.
    m_etat->message()->setTextFormat(Qt::PlainText);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_etat);
}

EcranStockageIllisible::~EcranStockageIllisible() = default;

void EcranStockageIllisible::showEvent(QShowEvent *evenement)
{
    rafraichir();
    QWidget::showEvent(evenement);
}

void EcranStockageIllisible::retranslate(const L &l)
{
    m_etat->definir(l.t(u"Données illisibles", u"Data cannot be read", u"Data haziwezi kusomwa"),
        messageStockageIllisible(m_erreur, l));
}
