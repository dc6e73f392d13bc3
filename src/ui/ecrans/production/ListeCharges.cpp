/*
 * Holds a batch's extra costs and the rows that show them. The vector m_charges is the single
 * source: adding through the dialog or removing by index changes it first, then the rows are
 * rebuilt from it and change() is emitted. Since a rebuild renumbers the rows, the index held by a
 * remove button matches the vector. Rows take their language when they are built, and
 * retranslate() relabels those already there.
 */
#include "ui/ecrans/production/ListeCharges.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/DialogueCharge.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"

ListeCharges::ListeCharges(QString devise, Bouton::Style styleBouton, QWidget *parent)
    : QWidget(parent)
    , m_devise(std::move(devise))
    , m_lignes(new QWidget(this))
    , m_lignesDisposition(new QVBoxLayout(m_lignes))
    , m_bouton(new Bouton(styleBouton, QString(), this))
{
    setObjectName(QStringLiteral("listeCharges"));
    m_lignesDisposition->setContentsMargins(0, 0, 0, 0);
    m_lignesDisposition->setSpacing(Espace::xs);
    m_bouton->setObjectName(QStringLiteral("ajouterCharge"));
    m_bouton->definirIcone(QStringLiteral("add"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::s);
    colonne->addWidget(m_lignes);
    colonne->addWidget(m_bouton, 0, Qt::AlignLeft);
    connect(m_bouton, &Bouton::clicked, this, [this] { ajouter(); });
}

ListeCharges::~ListeCharges() = default;

const std::vector<Production::ChargeSaisie> &ListeCharges::charges() const
{
    return m_charges;
}

// Recomputed from the vector at each call, so there is no stored sum to keep in step: 1500 and 250
// give 1750, and an empty list gives 0.
std::int64_t ListeCharges::total() const
{
    std::int64_t somme = 0;
    for (const Production::ChargeSaisie &charge : m_charges)
        somme += charge.montant;
    return somme;
}

Bouton *ListeCharges::bouton() const
{
    return m_bouton;
}

void ListeCharges::retranslate(const L &l)
{
    m_bouton->setText(l.t(TexteProduction::ajouterUneCharge));
    // The rows' only buttons are their remove buttons.
    for (QToolButton *retirer : m_lignes->findChildren<QToolButton *>())
        libellerBoutonIcone(retirer, l.t(TexteCommun::supprimer));
}

QCoro::Task<> ListeCharges::ajouter()
{
    QPointer<ListeCharges> moi(this);
    auto question = DialogueCharge::demander(Navigateur::de(this), L::chercher(this), m_devise);
    const std::optional<Production::ChargeSaisie> charge = co_await std::move(question);
    // The list may be gone by the time the dialog answers, so `moi` is tested first. Without an
    // answer the costs stay as they were and change() is not emitted.
    if (!moi || !charge)
        co_return;
    m_charges.push_back(*charge);
    reconstruire();
    Q_EMIT change();
}

void ListeCharges::retirer(int index)
{
    // An index out of range is ignored, with no signal. With three costs, removing index 1 moves
    // the last one from 2 to 1, and the rebuild gives its button the new index.
    if (index < 0 || index >= int(m_charges.size()))
        return;
    m_charges.erase(m_charges.begin() + index);
    reconstruire();
    Q_EMIT change();
}

void ListeCharges::reconstruire()
{
    // takeAt() gives up the layout item but leaves its widget alive under m_lignes, so both are
    // disposed of here. The widget goes through deleteLater() because this can run inside the
    // click of a button in that very row; hiding it first takes it off the screen at once.
    while (QLayoutItem *element = m_lignesDisposition->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete element;
    }
    for (std::size_t i = 0; i < m_charges.size(); ++i) {
        const Production::ChargeSaisie &charge = m_charges[i];
        auto *ligne = new QWidget(m_lignes);
        ligne->setObjectName(QStringLiteral("charge_%1").arg(i));
        auto *libelle = new QLabel(charge.libelle, ligne);
        libelle->setObjectName(QStringLiteral("libelle"));
        libelle->setWordWrap(true);
        auto *montant = new QLabel(Production::montant(charge.montant, m_devise), ligne);
        montant->setObjectName(QStringLiteral("montant"));
        auto *retirerBouton = new QToolButton(ligne);
        retirerBouton->setObjectName(QStringLiteral("retirerCharge_%1").arg(i));
        retirerBouton->setAutoRaise(true);
        retirerBouton->setIcon(Icones::icone(u"close", 18, themeCourant().texteSecondaire));
        retirerBouton->setCursor(Qt::PointingHandCursor);
        if (const L *l = L::chercher(this))
            libellerBoutonIcone(retirerBouton, l->t(TexteCommun::supprimer));
        // Captured by value, the index holds until the next rebuild, which replaces this button.
        const int index = int(i);
        connect(retirerBouton, &QToolButton::clicked, this, [this, index] { retirer(index); });
        auto *h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(Espace::s);
        h->addWidget(libelle, 1);
        h->addWidget(montant);
        h->addWidget(retirerBouton);
        m_lignesDisposition->addWidget(ligne);
    }
}
