/*
 * Shows the movements of a type and a period, for one article or for all, with totals, paging and
 * export. An accepted choice ends in nouvelleSelection(), which empties the screen and, when
 * online, starts charger(); the answer fills the model and the state members, from which
 * actualiserEtat() derives what is visible. Dialogue, loads and exports are coroutines, so after a
 * wait they check that the screen still exists before touching it. m_selection numbers the current
 * choice so that late answers are dropped, m_occupe admits one load at a time for it, and
 * m_demarre keeps a reconnection from loading it again.
 */
#include "ui/ecrans/mouvements/EcranMouvements.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "plateforme/gui/Partage.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/mouvements/DelegueMouvement.h"
#include "ui/ecrans/mouvements/DialogueIntervalle.h"
#include "ui/ecrans/mouvements/ModeleMouvements.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/CouleursMouvement.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/Puce.h"
#include "ui/widgets/RangeeEmpilable.h"

namespace
{

// The position in this list is the position of the chip: the constructor's chips and the labels in
// retranslate() must keep the same order.
const QStringList typesMouvement{ QStringLiteral("tous"), QStringLiteral("entrees"), QStringLiteral("sorties") };

// The codes in chip order, the only source for the index of a period. "Everything" is offered only
// for a single article, which shifts the others by one: the month is at index 3 with an article
// and 2 without. Code that turns an index into a code or back must therefore pass the same flag.
QStringList periodesDe(bool avecArticle)
{
    QStringList codes;
    if (avecArticle)
        codes.append(Periode::tout);
    codes << Periode::jour << Periode::septJours << Periode::mois << Periode::autre;
    return codes;
}

QString libellePeriode(const L &l, const QString &code)
{
    if (code == Periode::tout)
        return l.t(TexteCommun::tous);
    if (code == Periode::jour)
        return l.t(TexteCommun::aujourdhui);
    if (code == Periode::septJours)
        return l.t(u"7 jours", u"7 days", u"Siku 7");
    if (code == Periode::mois)
        return l.t(u"Ce mois", u"This month", u"Mwezi huu");
    return l.t(TexteCommun::autrePeriode);
}

// "+ 12 unités", "+ 12 units", "+ vipimo 12".
QString valeurTotal(const L &l, const QString &signe, const QString &quantite)
{
    const QString q = Format::quantite(quantite);
    // Swahili puts the unit before the number, so it returns here and the empty third text below
    // is not reached for it.
    if (l.nomLocale() == u"sw")
        return signe + QStringLiteral(" vipimo ") + q;
    return signe + u' ' + q + l.t(u" unités", u" units", u"");
}

// Takes over two existing labels and moves them into a coloured frame. The name goes into the
// style sheet selector, so the background and rounded corners apply to this frame alone, while the
// text colour reaches the labels inside it.
QWidget *boiteTotal(
    const QString &nom, QLabel *titre, QLabel *valeur, const QColor &fond, const QColor &texte, QWidget *parent)
{
    auto *boite = new QFrame(parent);
    boite->setObjectName(nom);
    boite->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; } QLabel { color: %4; }")
                             .arg(nom, css(fond), QString::number(Rayon::petit * 1.5), css(texte)));
    titre->setParent(boite);
    valeur->setParent(boite);
    titre->setFont(police(titre->font(), Typo::Legende, QFont::DemiBold));
    valeur->setFont(police(valeur->font(), Typo::Titre, QFont::Bold));
    valeur->setMinimumWidth(0);
    // With an ignored width the label takes what the box gives it instead of widening the box for
    // a long number; ajusterTaille() relies on that width to choose the font size.
    valeur->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(boite);
    colonne->setContentsMargins(Espace::m, Espace::s, Espace::m, Espace::s);
    colonne->setSpacing(2);
    colonne->addWidget(titre);
    colonne->addWidget(valeur);
    return boite;
}

// The value shrinks to fit its box rather than being cut.
void ajusterTaille(QLabel *valeur)
{
    // Starts again from the title font, not from the last shrunken one, so that a shorter value
    // gets its full size back. The size then drops by half a point until the text fits or 7 points
    // is reached; with a width of zero there is nothing to fit and the font stays as it is.
    QFont f = police(valeur->font(), Typo::Titre, QFont::Bold);
    const int largeur = valeur->width();
    while (f.pointSizeF() > 7 && largeur > 0 && QFontMetrics(f).horizontalAdvance(valeur->text()) > largeur)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    valeur->setFont(f);
}

Bouton *boutonExport(const QString &nom, const QString &libelle, QWidget *parent)
{
    auto *bouton = new Bouton(Bouton::Style::Texte, libelle, parent);
    bouton->setObjectName(nom);
    bouton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return bouton;
}

}

// The initial period is chosen from m_articleId, not from the parameter, which has already been
// moved from. An article starts with its whole history; the general list starts with the current
// month.
EcranMouvements::EcranMouvements(Fournisseurs &fournisseurs, std::optional<QString> articleId, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_articleId(std::move(articleId))
    , m_titre(new QLabel(this))
    , m_actualiser(new QToolButton(this))
    , m_exportPdf(boutonExport(QStringLiteral("export_pdf"), QStringLiteral("PDF"), this))
    , m_exportTableur(boutonExport(QStringLiteral("export_xlsx"), QStringLiteral("Excel"), this))
    , m_types(new RangeePuces(this))
    // On a narrow window the period chips go on to a second line: in a row that scrolled sideways the scroll bar
    // covered them and the last ones were out of reach.
    , m_periodes(new RangeePuces(this, RangeePuces::Retour::Oui))
    , m_dates(new RangeeEmpilable(this))
    , m_du(new Bouton(Bouton::Style::Contour, QString(), m_dates))
    , m_au(new Bouton(Bouton::Style::Contour, QString(), m_dates))
    , m_totaux(new QWidget(this))
    , m_titreEntrees(new QLabel(m_totaux))
    , m_valeurEntrees(new QLabel(m_totaux))
    , m_titreSorties(new QLabel(m_totaux))
    , m_valeurSorties(new QLabel(m_totaux))
    , m_liste(new QListView(this))
    , m_modele(new ModeleMouvements(this))
    , m_erreur(new QLabel(this))
    , m_aucun(new QLabel(this))
    , m_chargementRoue(new Bouton(Bouton::Style::Texte, QString(), this))
    , m_voirPlus(new Bouton(Bouton::Style::Texte, QString(), this))
    , m_horsLigne(new QLabel(this))
    , m_periode(m_articleId ? Periode::tout : Periode::mois)
{
    setObjectName(QStringLiteral("EcranMouvements"));
    m_titre->setObjectName(QStringLiteral("titreMouvements"));
    m_titre->setFont(police(m_titre->font(), Typo::GrandTitre, QFont::Bold));
    m_titre->setVisible(!m_articleId);
    m_actualiser->setObjectName(QStringLiteral("actualiser"));
    m_actualiser->setAutoRaise(true);
    m_actualiser->setIconSize(QSize(22, 22));
    m_actualiser->setShortcut(QKeySequence::Refresh);
    m_exportPdf->definirIcone(QStringLiteral("picture_as_pdf"));
    m_exportTableur->definirIcone(QStringLiteral("table_chart"));

    m_types->setObjectName(QStringLiteral("types"));
    // The chips get their names here and their texts in retranslate(), which runs again at a
    // change of language.
    m_types->definirPuces({ { QStringLiteral("type_tous"), QString() },
        { QStringLiteral("type_entrees"), QString() },
        { QStringLiteral("type_sorties"), QString() } });
    m_periodes->setObjectName(QStringLiteral("periodes"));
    QList<std::pair<QString, QString>> puces;
    for (const QString &code : periodesDe(m_articleId.has_value()))
        puces.append({ QStringLiteral("periode_") + code, QString() });
    m_periodes->definirPuces(puces);
    // Done before choixChange is connected below, so the initial choice does not start a load.
    m_periodes->choisir(int(periodesDe(m_articleId.has_value()).indexOf(m_periode)));

    m_dates->setObjectName(QStringLiteral("dates"));
    m_du->setObjectName(QStringLiteral("du"));
    m_au->setObjectName(QStringLiteral("au"));
    m_du->definirIcone(QStringLiteral("calendar_today"));
    m_au->definirIcone(QStringLiteral("calendar_today"));
    // On a narrow window the two days stand one above the other, and the export buttons go under the title.
    m_dates->definirEspacement(Espace::s);
    m_dates->ajouter(m_du, 1);
    m_dates->ajouter(m_au, 1);

    m_totaux->setObjectName(QStringLiteral("totaux"));
    m_valeurEntrees->setObjectName(QStringLiteral("totalEntrees"));
    m_valeurSorties->setObjectName(QStringLiteral("totalSorties"));
    auto *totaux = new QHBoxLayout(m_totaux);
    totaux->setContentsMargins(0, 0, 0, 0);
    totaux->setSpacing(Espace::s);
    // boiteTotal() gives the labels a new parent, the box, in place of m_totaux.
    totaux->addWidget(boiteTotal(QStringLiteral("boiteEntrees"),
        m_titreEntrees,
        m_valeurEntrees,
        CouleurMouvement::fondEntrees,
        CouleurMouvement::texteEntrees,
        m_totaux));
    totaux->addWidget(boiteTotal(QStringLiteral("boiteSorties"),
        m_titreSorties,
        m_valeurSorties,
        CouleurMouvement::fondSorties,
        CouleurMouvement::texteSorties,
        m_totaux));

    m_liste->setObjectName(QStringLiteral("listeMouvements"));
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    // An unfilled viewport lets the page's background show between and behind the rows.
    m_liste->viewport()->setAutoFillBackground(false);
    m_liste->setModel(m_modele);
    // A view does not own its delegate, so the list is given as parent to have it deleted in time.
    m_liste->setItemDelegate(new DelegueMouvement(m_liste));
    m_erreur->setObjectName(QStringLiteral("erreurMouvements"));
    m_erreur->setWordWrap(true);
    m_aucun->setObjectName(QStringLiteral("aucunMouvement"));
    m_aucun->setAlignment(Qt::AlignCenter);
    m_aucun->setForegroundRole(QPalette::PlaceholderText);
    m_chargementRoue->setObjectName(QStringLiteral("chargementMouvements"));
    m_chargementRoue->definirOccupe(true);
    m_voirPlus->setObjectName(QStringLiteral("voirPlus"));
    m_horsLigne->setObjectName(QStringLiteral("internetNecessaire"));
    m_horsLigne->setAlignment(Qt::AlignCenter);
    m_horsLigne->setWordWrap(true);

    auto *entete = new RangeeEmpilable(this);
    entete->setObjectName(QStringLiteral("enteteMouvements"));
    entete->definirEspacement(Espace::s);
    auto *titre = new QWidget(entete);
    auto *ligneTitre = new QHBoxLayout(titre);
    ligneTitre->setContentsMargins(0, 0, 0, 0);
    ligneTitre->setSpacing(Espace::s);
    ligneTitre->addWidget(m_titre);
    ligneTitre->addStretch(1);
    ligneTitre->addWidget(m_actualiser);
    auto *boutonsExport = new QWidget(entete);
    auto *exports = new QHBoxLayout(boutonsExport);
    exports->setContentsMargins(0, 0, 0, 0);
    exports->setSpacing(Espace::s);
    exports->addStretch(1);
    exports->addWidget(m_exportPdf);
    exports->addWidget(m_exportTableur);
    entete->ajouter(titre, 1);
    entete->ajouter(boutonsExport);

    ajouter(entete);
    ajouter(m_types);
    ajouter(m_periodes);
    ajouter(m_dates);
    ajouter(m_totaux);
    ajouter(m_liste, 1);
    ajouter(m_erreur);
    // Without movements the room the list would take goes to its empty text, not between the rows above.
    ajouter(m_aucun, 1);
    ajouter(m_chargementRoue);
    ajouter(m_voirPlus);
    ajouter(m_horsLigne, 1);

    // The signal carries only an index; the bounds check also drops a negative one, such as for no
    // choice.
    connect(m_types, &RangeePuces::choixChange, this, [this](int index) {
        if (index >= 0 && index < typesMouvement.size())
            choisirType(typesMouvement.at(index));
    });
    connect(m_periodes, &RangeePuces::choixChange, this, [this](int index) {
        const QStringList codes = periodesDe(m_articleId.has_value());
        if (index >= 0 && index < codes.size())
            choisirPeriode(codes.at(index));
    });
    // Both day buttons lead to the same dialogue as the chip for another period, since the two
    // days are chosen together.
    connect(m_du, &Bouton::clicked, this, [this] { choisirPeriode(Periode::autre); });
    connect(m_au, &Bouton::clicked, this, [this] { choisirPeriode(Periode::autre); });
    connect(m_actualiser, &QToolButton::clicked, this, &EcranMouvements::actualiser);
    connect(m_voirPlus, &Bouton::clicked, this, &EcranMouvements::voirPlus);
    connect(m_exportPdf, &Bouton::clicked, this, [this] { exporter(QStringLiteral("pdf")); });
    connect(m_exportTableur, &Bouton::clicked, this, [this] { exporter(QStringLiteral("xlsx")); });
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranMouvements::surConnexion);
    // Gives the widgets their visibility before the first load, from the members' initial values.
    actualiserEtat();
    // The first load runs once the screen is built, as soon as it is online.
    QMetaObject::invokeMethod(this, &EcranMouvements::surConnexion, Qt::QueuedConnection);
}

EcranMouvements::~EcranMouvements() = default;

const QString &EcranMouvements::type() const
{
    return m_type;
}

const QString &EcranMouvements::periode() const
{
    return m_periode;
}

// The day is read again at each call instead of being kept, so a screen left open past midnight
// works out its next load from the new day.
std::optional<IntervalleJours> EcranMouvements::intervalle() const
{
    return intervalleMouvements(m_periode, aujourdhui(), m_plage);
}

const std::optional<PageMouvements::Totaux> &EcranMouvements::totaux() const
{
    return m_totauxSelection;
}

bool EcranMouvements::encore() const
{
    return m_encore;
}

bool EcranMouvements::chargement() const
{
    return m_occupe;
}

const std::optional<QString> &EcranMouvements::erreur() const
{
    return m_messageErreur;
}

const std::optional<QString> &EcranMouvements::exportEnCours() const
{
    return m_export;
}

ModeleMouvements *EcranMouvements::modele() const
{
    return m_modele;
}

QDate EcranMouvements::aujourdhui() const
{
    // The period follows the user's calendar, not UTC: at 22:30 UTC, a user three hours ahead is
    // already in the next day.
    return m_fournisseurs.horlogeProvider().maintenant().toLocalTime().date();
}

bool EcranMouvements::connecte() const
{
    // As long as the provider has no value, the screen counts as offline and starts no load.
    return m_fournisseurs.connecteProvider().valeurOu(false);
}

// Shared by the list and the export, so a file holds what the same filter shows. Without an
// interval, both day fields are left as they were constructed.
FiltreMouvements EcranMouvements::filtre(const std::optional<IntervalleJours> &intervalle) const
{
    FiltreMouvements f;
    f.type = m_type;
    f.articleId = m_articleId;
    if (intervalle) {
        f.du = jourIso(intervalle->du);
        f.au = jourIso(intervalle->au);
    }
    return f;
}

void EcranMouvements::choisirType(const QString &type)
{
    if (!typesMouvement.contains(type))
        return;
    m_type = type;
    {
        // The chip is also set when the call does not come from it. Its signal is held back, or it
        // would come back into this method and start the selection a second time.
        const QSignalBlocker bloque(m_types);
        m_types->choisir(int(typesMouvement.indexOf(type)));
    }
    nouvelleSelection();
}

// The code is taken by value: the caller's string may be gone while the dialogue is open, and it
// is still needed after the wait.
QCoro::Task<> EcranMouvements::choisirPeriode(QString code)
{
    const QStringList codes = periodesDe(m_articleId.has_value());
    if (!codes.contains(code))
        co_return;
    if (code == Periode::autre) {
        Navigateur *navigateur = Navigateur::de(this);
        const L *l = L::chercher(this);
        if (!navigateur || !l)
            co_return;
        // The screen can be destroyed while the dialogue is open. After the wait this pointer is
        // tested before any member is used.
        QPointer<EcranMouvements> moi(this);
        const QDate fin = aujourdhui();
        // The dialogue opens on the range now in force. When there is none, as can be for an
        // article's whole history, it proposes the month so far: on the 14th, the 1st to the 14th.
        const IntervalleJours initial =
            intervalle().value_or(IntervalleJours{ QDate(fin.year(), fin.month(), 1), fin });
        auto *dialogue = new DialogueIntervalle(*l, initial, QDate(2020, 1, 1), fin);
        auto ouvert = navigateur->ouvrirDialogue(dialogue);
        const std::optional<IntervalleJours> choisi = co_await std::move(ouvert);
        if (!moi)
            co_return;
        if (!choisi) {
            // The chips show the period that stays.
            const QSignalBlocker bloque(m_periodes);
            m_periodes->choisir(int(codes.indexOf(m_periode)));
            co_return;
        }
        // Stored only once confirmed, so a cancelled dialogue leaves the earlier range alone, and
        // before nouvelleSelection(), whose load reads it through intervalle().
        m_plage = choisi;
    }
    m_periode = code;
    {
        const QSignalBlocker bloque(m_periodes);
        m_periodes->choisir(int(codes.indexOf(code)));
    }
    nouvelleSelection();
}

void EcranMouvements::nouvelleSelection()
{
    // Nothing of the previous selection may stay on screen, nor arrive later: its load, if any, is forgotten.
    ++m_selection;
    // Every field a load writes is reset here. Clearing m_occupe lets the new load through
    // although an older one may still be waiting; that one sees the changed number and leaves
    // without touching the flag, which now belongs to the new load. With load 4 pending, a new
    // choice makes the number 5, and the answer to 4 is dropped.
    m_modele->vider();
    m_page = 0;
    m_encore = false;
    m_totauxSelection.reset();
    m_messageErreur.reset();
    m_occupe = false;
    // A selection made offline keeps this false, so surConnexion() loads it once the connection is
    // back.
    m_demarre = false;
    if (connecte()) {
        m_demarre = true;
        // The task is not awaited: a QCoro task starts at once and goes on after the returned
        // object is dropped.
        charger(false);
    }
    actualiserEtat();
}

// Runs once after construction and then at each change of the connection. Only a selection never
// yet started is loaded; after a short cut in the network the rows stay as they are, and a load
// that failed waits for the user to refresh.
void EcranMouvements::surConnexion()
{
    if (connecte() && !m_demarre) {
        m_demarre = true;
        charger(false);
    }
    actualiserEtat();
}

// Reloads the same selection from its first page. m_selection is unchanged, so a load already
// running is still valid and the request is refused instead of doubled.
void EcranMouvements::actualiser()
{
    if (m_occupe || !connecte())
        return;
    m_demarre = true;
    charger(false);
}

void EcranMouvements::voirPlus()
{
    if (m_occupe || !m_encore)
        return;
    charger(true);
}

// Loads the first page, or the next one when suite is true. m_page is the last page received and
// moves only on success: after pages 1 and 2 a further call asks for 3, and if that fails m_page
// stays 2, so "see more" asks for 3 again.
QCoro::Task<> EcranMouvements::charger(bool suite)
{
    if (m_occupe)
        co_return;
    // After the wait this is tested first, because even comparing m_selection reads a member.
    QPointer<EcranMouvements> moi(this);
    const int selection = m_selection;
    const L *l = L::chercher(this);
    // Taken before the wait, since the error message must not depend on finding the language again
    // afterwards.
    const QString pasDeConnexion = l ? l->t(textePasDeConnexion) : QString();
    // Set before the first suspension, so a second call made during the wait stops at the check
    // above.
    m_occupe = true;
    m_messageErreur.reset();
    if (!suite) {
        m_modele->vider();
        m_page = 0;
    }
    const FiltreMouvements f = filtre(intervalle());
    const int page = m_page + 1;
    // Shows the busy state, and for a first page the emptied list, before the request is sent.
    actualiserEtat();

    std::optional<PageMouvements> reponse;
    std::exception_ptr echec;
    try {
        QCoro::Task<PageMouvements> appel = m_fournisseurs.apiProvider().mouvements(f, page);
        reponse = co_await std::move(appel);
    } catch (...) {
        // Nothing may leave a load: every failure is the list's message.
        echec = std::current_exception();
    }
    // Gone, or an answer for a selection the user has left: dropped.
    if (!moi || selection != m_selection)
        co_return;
    if (reponse) {
        // Rows are appended in both cases; for a first page the model was emptied before the
        // request.
        m_modele->ajouter(reponse->lignes);
        ++m_page;
        m_encore = reponse->encore;
        // "More" keeps the first page's totals.
        if (!suite)
            m_totauxSelection = reponse->totaux;
    } else {
        m_messageErreur = messageErreur(echec, pasDeConnexion, "Mouvements");
    }
    // Reached only by the load of the current selection, so it never clears the flag of a newer
    // one.
    m_occupe = false;
    actualiserEtat();
}

// Writes the current selection to a file and shares it. m_export is both the lock against a second
// export and the format whose button shows as busy. Unlike a load, an export is not dropped when
// the selection changes: it finishes with the filter it started with.
QCoro::Task<> EcranMouvements::exporter(QString format)
{
    if (m_export)
        co_return;
    // The messages show even when the user has left the screen meanwhile.
    QPointer<Navigateur> hote = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!hote || !l)
        co_return;
    // Two separate guards: the Navigateur is needed for the message, the screen only for clearing
    // m_export, and either may go first.
    QPointer<EcranMouvements> moi(this);
    const QString pasDeConnexion = l->t(textePasDeConnexion);
    const QString pret = l->t(u"Fichier prêt : ", u"File ready: ", u"Faili tayari: ");
    Fournisseurs &fournisseurs = m_fournisseurs;
    // Worked out once for both the filter and the file name, so the two cannot differ when
    // midnight passes in between.
    const std::optional<IntervalleJours> periode = intervalle();
    const FiltreMouvements f = filtre(periode);
    const QString nom = nomFichierMouvements(periode, format);
    const QString mime = mimeMouvements(format);
    m_export = format;
    actualiserEtat();

    QString message;
    std::exception_ptr erreur;
    try {
        // The file goes to disk as it arrives: an export may be larger than any answer kept in memory.
        ClientApi &api = fournisseurs.apiProvider();
        // Captures the filter and format by value and the API by reference, but not the screen, so
        // the download can go on after the screen is closed. The API must live until the export
        // ends.
        EcritureFichier telecharger = [&api, f, format](QIODevice *sortie) {
            return api.exporterMouvements(f, format, sortie);
        };
        QCoro::Task<> partage = partagerFichier(&fournisseurs.partage(), std::move(telecharger), nom, mime);
        co_await std::move(partage);
        message = pret + nom;
    } catch (...) {
        erreur = std::current_exception();
    }
    if (hote) {
        // A file that cannot be written (one still open elsewhere) or shared ends the export like a server error;
        // the language is read again, as it may have changed meanwhile.
        if (erreur)
            message =
                messageErreur(erreur, pasDeConnexion, "Export des mouvements", texteRienEnregistre, L::chercher(hote));
        hote->montrerMessage(message);
    }
    if (!moi)
        co_return;
    // Frees both export buttons, after a failure as well as after a success.
    m_export.reset();
    actualiserEtat();
}

// Labels are given in the order in which the chips were created. The days and totals also contain
// translated words but depend on the state, so the final actualiserEtat() writes them.
void EcranMouvements::retranslate(const L &l)
{
    m_titre->setText(l.t(TexteCommun::mouvements));
    libellerBoutonIcone(m_actualiser, l.t(TexteCommun::actualiser));
    m_actualiser->setIcon(Icones::icone(u"refresh", 22, themeCourant().texteSecondaire));
    m_types->reetiqueter(
        { l.t(TexteCommun::tous), l.t(u"Entrées", u"In", u"Zilizoingia"), l.t(u"Sorties", u"Out", u"Zilizotoka") });
    QStringList libelles;
    for (const QString &code : periodesDe(m_articleId.has_value()))
        libelles.append(libellePeriode(l, code));
    m_periodes->reetiqueter(libelles);
    m_titreEntrees->setText(l.t(u"Entrées", u"In", u"Zilizoingia"));
    m_titreSorties->setText(l.t(u"Sorties", u"Out", u"Zilizotoka"));
    m_aucun->setText(l.t(u"Aucun mouvement.", u"No movement.", u"Hakuna mwenendo."));
    m_voirPlus->setText(l.t(u"Voir plus", u"See more", u"Ona zaidi"));
    m_horsLigne->setText(l.t(TexteCommun::internetNecessaire));
    m_modele->definirLangue(l);
    actualiserEtat();
}

// Brings the widgets in line with the state members and changes none of those members, so it can
// be called after any change, in any number. Without a language object the visibility is still
// updated, and only the translated texts are left as they were.
void EcranMouvements::actualiserEtat()
{
    const L *l = L::chercher(this);
    const bool enLigne = connecte();
    m_exportPdf->setEnabled(enLigne && !m_export);
    m_exportTableur->setEnabled(enLigne && !m_export);
    // An empty optional equals no string, so with no export running neither button is busy.
    m_exportPdf->definirOccupe(m_export == QStringLiteral("pdf"));
    m_exportTableur->definirOccupe(m_export == QStringLiteral("xlsx"));

    const std::optional<IntervalleJours> periode = intervalle();
    // A period without limits has no days to show. The custom period keeps its buttons even
    // without a range, with dashes in place of the days, so that one can still be chosen.
    m_dates->setVisible(periode.has_value() || m_periode == Periode::autre);
    if (l) {
        const auto jour = [](const std::optional<IntervalleJours> &p, bool debut) {
            if (!p)
                return QStringLiteral("—");
            const QDate d = debut ? p->du : p->au;
            return d.isValid() ? d.toString(u"dd/MM/yyyy") : QStringLiteral("—");
        };
        m_du->setText(l->libelleValeur(l->t(TexteCommun::du), jour(periode, true)));
        m_au->setText(l->libelleValeur(l->t(TexteCommun::au), jour(periode, false)));
    }

    m_totaux->setVisible(m_totauxSelection.has_value());
    if (m_totauxSelection && l) {
        m_valeurEntrees->setText(valeurTotal(*l, QStringLiteral("+"), m_totauxSelection->entrees));
        m_valeurSorties->setText(valeurTotal(*l, QStringLiteral("−"), m_totauxSelection->sorties));
        // Only after the new text is set, as the font is measured against it.
        ajusterTaille(m_valeurEntrees);
        ajusterTaille(m_valeurSorties);
    }

    // Losing the connection does not hide movements already loaded. The offline text replaces the
    // list only when there is nothing to show.
    const bool avecListe = enLigne || m_modele->nombreLignes() > 0;
    m_liste->setVisible(avecListe && m_modele->rowCount() > 0);
    m_erreur->setVisible(avecListe && m_messageErreur.has_value());
    m_erreur->setText(m_messageErreur.value_or(QString()));
    // "No movement" is a result, so it is held back while a load runs and after one has failed.
    m_aucun->setVisible(avecListe && !m_occupe && m_modele->nombreLignes() == 0 && !m_messageErreur.has_value());
    // While a further page loads, the wheel stands below the rows and takes the place of "see
    // more".
    m_chargementRoue->setVisible(avecListe && m_occupe);
    m_voirPlus->setVisible(avecListe && m_encore && !m_occupe);
    m_horsLigne->setVisible(!avecListe);
}
