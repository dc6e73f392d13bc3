/*
 * Shows the foot of the cart sheet: total, equivalent in the second currency, received, change,
 * balance, error message and checkout button. The constructor creates fixed widgets, and dessiner
 * refills them from the cart on each call, hiding those that do not apply, so nothing has to be
 * added or removed between redraws. Amounts come from the cart and are not computed here. A
 * conversion that throws only hides the figures that depend on it; the total stays visible. The
 * checkout action is the callback handed to the button at construction.
 */
#include "ui/ecrans/caisse/TotauxPanier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "domaine/Panier.h"
#include "domaine/Statuts.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ecrans/caisse/LigneTotalPanier.h"
#include "ui/ecrans/caisse/MontantPanier.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonDegrade.h"

TotauxPanier::TotauxPanier(Fournisseurs &fournisseurs,
    std::shared_ptr<Panier> panier,
    std::optional<QString> libelleBouton,
    std::function<void()> surEncaisser,
    QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_panier(std::move(panier))
    , m_libelleBouton(std::move(libelleBouton))
    , m_libelleTotal(new QLabel)
    , m_total(new QLabel)
    , m_soit(new QLabel)
    , m_ligneRecu(new LigneTotalPanier(QStringLiteral("recu"), false, nullptr))
    , m_bandeRendu(new LigneTotalPanier(QStringLiteral("aRendre"), true, nullptr))
    , m_bandeReste(new LigneTotalPanier(QStringLiteral("resteDu"), true, nullptr))
    , m_message(new QLabel)
    , m_encaisser(new BoutonDegrade({}, QString(), std::move(surEncaisser)))
{
    setObjectName(QStringLiteral("totauxPanier"));
    m_libelleTotal->setFont(police(font(), Typo::Titre, QFont::Bold));
    m_total->setObjectName(QStringLiteral("totalPanier"));
    m_total->setFont(police(font(), Typo::Montant, QFont::Black));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_soit->setObjectName(QStringLiteral("soit"));
    m_soit->setAlignment(Qt::AlignRight);
    m_soit->setForegroundRole(QPalette::PlaceholderText);
    m_message->setObjectName(QStringLiteral("erreurPanier"));
    m_message->setWordWrap(true);
    m_encaisser->setObjectName(QStringLiteral("encaisser"));
    auto *ligneTotal = new QHBoxLayout;
    ligneTotal->addWidget(m_libelleTotal, 1);
    ligneTotal->addWidget(m_total);
    auto *totaux = new QVBoxLayout(this);
    totaux->setContentsMargins(0, Espace::s, 0, 0);
    totaux->setSpacing(Espace::s);
    totaux->addLayout(ligneTotal);
    totaux->addWidget(m_soit);
    totaux->addWidget(m_ligneRecu);
    totaux->addWidget(m_bandeRendu);
    totaux->addWidget(m_bandeReste);
    totaux->addWidget(m_message);
    totaux->addWidget(m_encaisser);
}

TotauxPanier::~TotauxPanier() = default;

void TotauxPanier::dessiner(const L &l, const QString &reglement, const std::optional<QString> &erreur)
{
    const Panier &p = *m_panier;
    const ThemeEntreprise &theme = themeCourant();
    m_libelleTotal->setText(l.t(TexteCommun::total));
    m_total->setText(montantPanier(p.total(), p.devise()));

    const std::optional<QString> seconde = m_fournisseurs.sessionProvider().deviseSecondaire();
    // Hidden first, so that a missing second currency or a failed conversion cannot leave the
    // previous equivalent on screen. show comes only after the text has been set without an
    // exception.
    m_soit->hide();
    if (seconde && *seconde != p.devise()) {
        try {
            m_soit->setText(l.t(TexteCommun::soit) + Format::montant(p.equivalent(*seconde), *seconde));
            m_soit->show();
        } catch (const std::exception &e) {
            // Better no equivalent than a wrong one.
            qCWarning(lcPanier) << "équivalent non converti" << p.devise() << *seconde << e.what();
        }
    }

    // A payment in a currency the rate cannot convert leaves received, change and balance unknown: none is shown,
    // and the checkout reports the conversion error.
    std::optional<std::int64_t> recu, rendu, reste;
    try {
        recu = p.recu();
        rendu = p.rendu();
        reste = p.resteDu();
    } catch (const std::exception &e) {
        qCWarning(lcPanier) << "paiements non convertis" << e.what();
        // The exception may come from the second or third call, after recu already has a value.
        // Resetting all three keeps the display from mixing known and unknown figures.
        recu.reset();
        rendu.reset();
        reste.reset();
    }
    // The optional is tested before its value, so an unknown amount and a zero both hide the line.
    m_ligneRecu->setVisible(recu && *recu > 0);
    if (recu)
        m_ligneRecu->definir(l.t(u"Reçu", u"Received", u"Imepokelewa"), montantPanier(*recu, p.devise()), nullptr);
    m_bandeRendu->setVisible(rendu && *rendu > 0);
    if (rendu)
        m_bandeRendu->definir(l.t(TexteCommun::aRendre), montantPanier(*rendu, p.devise()), &theme.rendu);
    // A cash sale never shows a balance: with a resteDu of 6000, the band appears for a deposit or
    // a credit but stays hidden for comptant.
    m_bandeReste->setVisible(reglement != typeReglement::comptant && reste && *reste > 0);
    if (reste)
        m_bandeReste->definir(l.t(TexteCommun::resteDu), montantPanier(*reste, p.devise()), &theme.resteDu);

    m_message->setText(erreur.value_or(QString()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.erreur)));
    // Visibility follows the presence of the error, not its text; passing no error on the next
    // redraw clears the message.
    m_message->setVisible(erreur.has_value());

    // A label given at construction wins over the translated default and stays the same in every
    // language.
    m_encaisser->setText(m_libelleBouton.value_or(l.t(u"Encaisser", u"Checkout", u"Lipisha")));
    m_encaisser->definirCouleurs(couleursEntreprise(m_fournisseurs.sessionProvider().entreprise()));
    // Only an empty cart disables the button; an error shown above leaves it active, so the user
    // can try again.
    m_encaisser->setEnabled(!p.estVide());
}
