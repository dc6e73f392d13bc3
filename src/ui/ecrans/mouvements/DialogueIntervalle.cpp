/*
 * Asks for a first and a last day and hands the range back through the Navigateur that shows the
 * dialogue. Both date fields are bounded by the same limits but not by each other, so the user may
 * enter the days in either order; confirmer() sorts them before closing. Cancelling closes without
 * a result, which the waiting caller sees as an empty answer.
 */
#include "ui/ecrans/mouvements/DialogueIntervalle.h"

#include <QDateEdit>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/CadreChamp.h"
#include "ui/widgets/LibelleChamp.h"
#include "ui/widgets/LibelleMasquable.h"

namespace
{

// The date edit keeps its value within the limits: with a last day of the 14th, an initial value
// of the 20th shows as the 14th. An invalid date is ignored by setDate().
QDateEdit *champDate(const QString &nom, QDate valeur, QDate premier, QDate dernier, QWidget *parent)
{
    auto *champ = new QDateEdit(parent);
    champ->setObjectName(nom);
    champ->setCalendarPopup(true);
    champ->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    champ->setDateRange(premier, dernier);
    champ->setDate(valeur);
    return champ;
}

// The label above the date in the kit's field frame, as every field stands.
QVBoxLayout *champLibelle(const QString &libelle, QDateEdit *date, QWidget *parent)
{
    auto *titre = new LibelleChamp(parent);
    titre->definir(libelle, false);
    titre->setBuddy(date);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(6);
    colonne->addWidget(titre);
    colonne->addWidget(new CadreChamp(date, QString(), parent));
    return colonne;
}

}

// Both fields are created with this widget as parent, so Qt deletes them with the dialogue.
DialogueIntervalle::DialogueIntervalle(
    const L &l, IntervalleJours initial, QDate premier, QDate dernier, QWidget *parent)
    : QWidget(parent)
    , m_du(champDate(QStringLiteral("debutPeriode"), initial.du, premier, dernier, this))
    , m_au(champDate(QStringLiteral("finPeriode"), initial.au, premier, dernier, this))
    , m_boutons(new BoutonsDialogue(l.t(TexteCommun::annuler), l.t(u"OK", u"OK", u"Sawa"), this))
{
    setObjectName(QStringLiteral("dialogueIntervalle"));
    auto *titre = new LibelleMasquable(l.t(TexteCommun::autrePeriode), this);
    auto *message = new LibelleMasquable(this);
    preparerTextesDialogue(titre, message);
    auto *champs = new QVBoxLayout;
    champs->setSpacing(Espace::m);
    champs->addLayout(champLibelle(l.t(TexteCommun::du), m_du, this));
    champs->addLayout(champLibelle(l.t(TexteCommun::au), m_au, this));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(titre);
    disposition->addWidget(message);
    disposition->addLayout(champs);
    disposition->addWidget(m_boutons);
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialogueIntervalle::confirmer);
}

DialogueIntervalle::~DialogueIntervalle() = default;

QDateEdit *DialogueIntervalle::du() const
{
    return m_du;
}

QDateEdit *DialogueIntervalle::au() const
{
    return m_au;
}

// From the 20th to the 5th is returned as the 5th to the 20th; the same day twice is a range of
// one day. Without a Navigateur above the widget, nothing is closed or returned.
void DialogueIntervalle::confirmer()
{
    const QDate du = m_du->date();
    const QDate au = m_au->date();
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, du <= au ? IntervalleJours{ du, au } : IntervalleJours{ au, du });
}
