/*
 * Draws the lines of a purchase as a column of cards and reports which one the user wants removed.
 * The widget keeps no copy of the lines: each call to dessiner throws the old cards away and
 * builds new ones from the list it is given. A click only emits retirer with the line's position,
 * so the owner of the list must remove the line and call dessiner again.
 */
#include "ui/ecrans/achats/ListeLignesAchat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "l10n/L.h"
#include "ui/MontantAffiche.h"
#include "ui/ecrans/achats/FeuilleLigneAchat.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Carte.h"

ListeLignesAchat::ListeLignesAchat(QWidget *parent)
    : QWidget(parent)
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("lignesAchat"));
    m_colonne->setContentsMargins(0, 0, 0, 0);
    m_colonne->setSpacing(Espace::s);
}

ListeLignesAchat::~ListeLignesAchat() = default;

void ListeLignesAchat::dessiner(const L &l, const QList<LigneSaisie> &lignes)
{
    while (QLayoutItem *element = m_colonne->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            // Deleted later, not at once: a click on a card's own button may lead here, and that
            // button must outlive its signal. Hiding keeps the old card off the screen until then.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the layout item over to the caller; it is separate from the widget it held.
        delete element;
    }
    const ThemeEntreprise &theme = themeCourant();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const LigneSaisie &ligne = lignes.at(i);
        auto *carte = new Carte(this);
        carte->setObjectName(QStringLiteral("ligneAchat_") + QString::number(i));
        auto *contenu = new QWidget(carte);
        auto *rangee = new QHBoxLayout(contenu);
        rangee->setContentsMargins(0, 0, 0, 0);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        auto *titre = new QLabel(ligne.libelle, contenu);
        titre->setObjectName(QStringLiteral("libelle"));
        titre->setFont(police(font(), Typo::Corps, QFont::Bold));
        titre->setWordWrap(true);
        auto *detail = new QLabel(Format::quantite(ligne.ligne.quantite.texte()) + QStringLiteral(" × ")
                + montantAffiche(ligne.ligne.prixUnitaire, ligne.ligne.devise),
            contenu);
        detail->setObjectName(QStringLiteral("detail"));
        detail->setForegroundRole(QPalette::PlaceholderText);
        textes->addWidget(titre);
        textes->addWidget(detail);
        rangee->addLayout(textes, 1);
        auto *bouton = boutonIcone(QStringLiteral("retirerLigneAchat_") + QString::number(i),
            QStringLiteral("delete_outline"),
            theme.erreur,
            l.t(u"Retirer la ligne", u"Remove the line", u"Ondoa mstari"),
            contenu);
        connect(bouton, &QToolButton::clicked, this, [this, i] { Q_EMIT retirer(i); });
        rangee->addWidget(bouton);
        carte->ajouter(contenu);
        m_colonne->addWidget(carte);
    }
}
