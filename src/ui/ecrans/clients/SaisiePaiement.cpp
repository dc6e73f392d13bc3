/*
 * Asks for a payment in a dialogue: currency, amount and mode. saisirPaiement opens it and waits;
 * the keyboard's validation and the save button both lead to confirmer, which closes the dialogue
 * with the payment if saisie can read one. Cancelling closes it without a value. The chosen
 * currency decides both the field's label and how the amount is read, so the same text is read
 * afresh after a change of currency.
 */
#include "ui/ecrans/clients/SaisiePaiement.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleMasquable.h"
#include "ui/widgets/Puce.h"

namespace
{

// `code` is what the caller receives in the payment and must stay the same in every language;
// `libelle` is just what the user reads.
struct Mode {
    const char16_t *code;
    Texte libelle;
};

// The position in this table is the button's id, and the first entry is the one checked at
// opening. A mode added here gets its button and its code without other changes.
constexpr Mode modes[] = {
    { u"especes", TexteCommun::especes },
    { u"mobile_money", TexteCommun::mobileMoney },
    { u"banque", TexteCommun::banque },
    { u"autre", TexteCommun::autre },
};

}

DialoguePaiement::DialoguePaiement(const L &l, QStringList devises, QWidget *parent)
    : QWidget(parent)
    , m_l(l)
    , m_devises(std::move(devises))
    , m_titre(new LibelleMasquable(this))
    , m_puces(new RangeePuces(this))
    , m_montant(new ChampTexte(QStringLiteral("montantReglement"), QString(), this))
    , m_modes(new QButtonGroup(this))
    , m_boutons(new BoutonsDialogue(l.t(TexteCommun::annuler), l.t(TexteCommun::enregistrer), this))
{
    setObjectName(QStringLiteral("dialoguePaiement"));
    auto *message = new LibelleMasquable(this);
    preparerTextesDialogue(m_titre, message);
    m_titre->setText(l.t(TexteCommun::encaisserPaiement));

    // The chips follow the order of m_devises, which lets devise() use the chosen position as an
    // index into it.
    QList<std::pair<QString, QString>> puces;
    for (const QString &code : m_devises)
        puces.append({ QStringLiteral("devise_") + code, code });
    m_puces->definirPuces(puces);

    m_montant->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_montant->definirSuivant(false);
    m_montant->definirSurValidation([this](const QString &) { confirmer(); });
    m_montant->setMinimumWidth(260);

    auto *listeModes = new QWidget(this);
    listeModes->setObjectName(QStringLiteral("modes"));
    auto *colonneModes = new QVBoxLayout(listeModes);
    colonneModes->setContentsMargins(0, 0, 0, 0);
    colonneModes->setSpacing(Espace::xs);
    int rang = 0;
    for (const Mode &mode : modes) {
        auto *bouton = new QRadioButton(l.t(mode.libelle), listeModes);
        bouton->setObjectName(QStringLiteral("mode_") + QString::fromUtf16(mode.code));
        bouton->setChecked(rang == 0);
        // The id given here is the index that saisie() uses to find the mode's code again.
        m_modes->addButton(bouton, rang++);
        colonneModes->addWidget(bouton);
    }

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(m_puces);
    disposition->addWidget(m_montant);
    disposition->addWidget(listeModes);
    disposition->addWidget(m_boutons);

    const auto etiqueter = [this] {
        m_montant->definirLibelle(m_l.t(TexteCommun::montant) + QStringLiteral(" (") + devise() + u')');
    };
    // The first call labels the field for the initial choice; later ones follow the signal.
    etiqueter();
    // The typed text stays and is read in the newly chosen currency.
    connect(m_puces, &RangeePuces::choixChange, this, etiqueter);
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialoguePaiement::confirmer);
}

DialoguePaiement::~DialoguePaiement() = default;

// The position is checked on both sides: with two currencies 0 and 1 are valid, while -1 or 2
// gives an empty code.
QString DialoguePaiement::devise() const
{
    const int choix = m_puces->choix();
    return choix >= 0 && choix < m_devises.size() ? m_devises.at(choix) : QString();
}

// Gives nothing for a text that cannot be read as an amount, for zero and for a negative amount,
// so a returned payment is above 0.
std::optional<PaiementSaisi> DialoguePaiement::saisie() const
{
    const QString code = devise();
    std::optional<std::int64_t> montant;
    try {
        montant = Format::lireMontant(m_montant->texte(), code);
    } catch (const std::exception &e) {
        // A currency the formatter does not know: nothing can be entered in it.
        qWarning("Paiement en %s : %s", qUtf8Printable(code), e.what());
    }
    if (!montant || *montant <= 0)
        return std::nullopt;
    // With no button checked, checkedId() is -1 and is raised to 0, the first mode; the upper
    // bound is 3, the last of the four.
    const int mode = qBound(0, m_modes->checkedId(), int(std::size(modes)) - 1);
    return PaiementSaisi{ code, QString::fromUtf16(modes[mode].code), *montant };
}

// The focus is set on showing, so the amount can be typed without a tap on the field first.
void DialoguePaiement::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    m_montant->editeur()->setFocus(Qt::OtherFocusReason);
}

// An unreadable entry leaves the dialogue open with its text, ready to be corrected.
void DialoguePaiement::confirmer()
{
    const std::optional<PaiementSaisi> paiement = saisie();
    if (!paiement)
        return;
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, *paiement);
}

// Returns no payment when the context has no navigator or texts, or when there is no currency to
// pay in. `contexte` and `l` are used only before the wait, so the caller's widget may go while
// the dialogue is open; the caller has to check that itself afterwards.
QCoro::Task<std::optional<PaiementSaisi>> saisirPaiement(QWidget *contexte, QStringList devises)
{
    Navigateur *navigateur = Navigateur::de(contexte);
    const L *l = L::chercher(contexte);
    if (!navigateur || !l || devises.isEmpty())
        co_return std::nullopt;
    auto *dialogue = new DialoguePaiement(*l, std::move(devises));
    auto ouvert = navigateur->ouvrirDialogue(dialogue);
    co_return co_await std::move(ouvert);
}
