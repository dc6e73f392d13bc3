/*
 * Asks for one stock adjustment: a signed quantity typed by hand and a reason picked from a fixed
 * list. Validating the field and pressing the confirm button both end in confirmer(), which reads
 * the text through lireQuantiteAjustement() and either closes the dialog through the Navigateur
 * with a SaisieAjustement or leaves it open with an error on the field. That error goes away at
 * the next change of the text. The combo box shows translated labels but carries the reason codes,
 * and the answer holds the code.
 */
#include "ui/ecrans/stock/DialogueAjustement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/Navigateur.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleMasquable.h"

const QStringList &motifsAjustement()
{
    static const QStringList motifs{ QStringLiteral("inventaire"),
        QStringLiteral("casse"),
        QStringLiteral("perte"),
        QStringLiteral("peremption"),
        QStringLiteral("correction") };
    return motifs;
}

QString libelleMotif(const L &l, const QString &code)
{
    // The code "correction" has no branch of its own: it falls through to the last line like an
    // unknown code. A code added to motifsAjustement() therefore needs a branch here, or it is
    // offered under the label "Correction".
    if (code == u"inventaire")
        return l.t(u"Inventaire", u"Stock count", u"Hesabu");
    if (code == u"casse")
        return l.t(u"Casse", u"Breakage", u"Kuvunjika");
    if (code == u"perte")
        return l.t(u"Perte", u"Loss", u"Hasara");
    if (code == u"peremption")
        return l.t(u"Péremption", u"Expiry", u"Kuisha muda");
    return l.t(u"Correction", u"Correction", u"Marekebisho");
}

std::optional<Decimal> lireQuantiteAjustement(const QString &texte)
{
    QString propre = texte;
    // A comma typed as the decimal mark becomes a point before Decimal::lire sees the text: " -2,5
    // " is read as "-2.5" once trimmed.
    propre.replace(u',', u'.');
    return Decimal::lire(propre.trimmed());
}

DialogueAjustement::DialogueAjustement(const L &l, const QString &article, const QString &unite, QWidget *parent)
    : QWidget(parent)
    , m_titre(new LibelleMasquable(l.t(TexteCommun::ajuster) + QStringLiteral(" — ") + article, this))
    , m_champ(new ChampTexte(QStringLiteral("quantiteAjustement"), QString(), this))
    , m_unite(new QLabel(unite, this))
    , m_motifs(new QComboBox(this))
    , m_boutons(new BoutonsDialogue(l.t(TexteCommun::annuler), l.t(TexteCommun::enregistrer), this))
    , m_messageIllisible(l.t(u"Saisissez une quantité, par exemple 3 ou -2,5.",
          u"Enter a quantity, for example 3 or -2.5.",
          u"Weka idadi, kwa mfano 3 au -2,5."))
{
    setObjectName(QStringLiteral("dialogueAjustement"));
    auto *message = new LibelleMasquable(this);
    preparerTextesDialogue(m_titre, message);
    m_champ->setObjectName(QStringLiteral("champ_quantiteAjustement"));
    m_champ->definirLibelle(
        l.t(u"Quantité (+ entrée, − sortie)", u"Quantity (+ in, − out)", u"Idadi (+ ingizo, − toleo)"));
    m_champ->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_champ->definirSuivant(false);
    m_champ->definirSurValidation([this](const QString &) { confirmer(); });
    m_unite->setObjectName(QStringLiteral("uniteAjustement"));
    m_unite->setForegroundRole(QPalette::PlaceholderText);
    m_champ->definirSuffixe(m_unite);
    m_motifs->setObjectName(QStringLiteral("motifAjustement"));
    m_motifs->setMinimumHeight(Hauteur::champ);
    m_motifs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The code goes in as item data beside its label; confirmer() takes it back with
    // currentData(), so the answer does not depend on the language.
    for (const QString &code : motifsAjustement())
        m_motifs->addItem(libelleMotif(l, code), code);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(m_titre);
    disposition->addWidget(message);
    disposition->addWidget(m_champ);
    disposition->addWidget(m_motifs);
    disposition->addWidget(m_boutons);
    // Closing without a result leaves the opener's optional empty, which it takes as a cancelled
    // adjustment.
    connect(m_boutons, &BoutonsDialogue::annule, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
    connect(m_boutons, &BoutonsDialogue::confirme, this, &DialogueAjustement::confirmer);
    connect(m_champ, &ChampTexte::texteChange, this, [this] { m_champ->definirErreur(std::nullopt); });
}

DialogueAjustement::~DialogueAjustement() = default;

ChampTexte *DialogueAjustement::champ() const
{
    return m_champ;
}

QComboBox *DialogueAjustement::motifs() const
{
    return m_motifs;
}

void DialogueAjustement::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // The focus is given at each show, so that the quantity can be typed without first tapping the
    // field.
    m_champ->editeur()->setFocus(Qt::OtherFocusReason);
}

void DialogueAjustement::confirmer()
{
    // A quantity that does not read must not close the dialog as if it had been saved.
    const std::optional<Decimal> quantite = lireQuantiteAjustement(m_champ->texte());
    if (!quantite) {
        m_champ->definirErreur(m_messageIllisible);
        return;
    }
    // Reached only with a quantity that reads; 0 passes too, and it is up to the opener to ignore
    // it.
    if (auto *navigateur = Navigateur::de(this))
        navigateur->fermer(this, SaisieAjustement{ *quantite, m_motifs->currentData().toString() });
}
