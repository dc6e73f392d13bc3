/*
 * Runs a page stack with overlays above it, each closing through a promise its opener awaits.
 * Pushed pages are recorded beside the stacked widget, and every pop goes through one routine that
 * updates the stack, announces the change, then delivers results. Overlays hold their own promise
 * and leave the list when they signal their end. The first page must be set before others are
 * pushed, since it has no record and is never popped.
 */
#include "ui/Navigateur.h"

#include <QKeyEvent>
#include <QPromise>
#include <QStackedWidget>

#include "plateforme/coeur/Horloge.h"
#include "ui/Superposition.h"
#include "ui/Toast.h"

// The page is held weakly, so one destroyed elsewhere reads as null when its record is popped.
struct Navigateur::PagePoussee {
    QPointer<QWidget> page;
    QPromise<std::any> promesse;
};

Navigateur::Navigateur(QWidget *parent, const Horloge *horloge)
    : QWidget(parent)
    , m_pile(new QStackedWidget(this))
    , m_toast(new Toast(horloge ? *horloge : Horloge::systeme(), this))
{
    setObjectName(QStringLiteral("navigateur"));
    m_pile->setObjectName(QStringLiteral("pile"));
}

// Open overlays need nothing here: as child widgets they complete their futures in their own
// destructor.
Navigateur::~Navigateur()
{
    // Callers awaiting a page get an empty result rather than a cancelled future.
    for (auto &poussee : m_pages) {
        poussee->promesse.addResult(std::any());
        poussee->promesse.finish();
    }
}

void Navigateur::definirPremierePage(QWidget *page)
{
    // Pushed pages must go first so their promises complete; the loop below then meets only the
    // old first page.
    retirerJusquAuPremier();
    while (m_pile->count() > 0) {
        QWidget *ancienne = m_pile->widget(0);
        m_pile->removeWidget(ancienne);
        ancienne->deleteLater();
    }
    m_pile->addWidget(page);
    m_pile->setCurrentWidget(page);
    Q_EMIT pileChangee();
}

QWidget *Navigateur::premierePage() const
{
    return m_pile->count() > 0 ? m_pile->widget(0) : nullptr;
}

QWidget *Navigateur::pageCourante() const
{
    return m_pile->currentWidget();
}

int Navigateur::profondeur() const
{
    return m_pile->count();
}

QFuture<std::any> Navigateur::pousserPage(QWidget *page)
{
    auto poussee = std::make_unique<PagePoussee>();
    poussee->page = page;
    poussee->promesse.start();
    QFuture<std::any> futur = poussee->promesse.future();
    // Records follow the stack's order: record i is the widget at index i + 1, after the first
    // page.
    m_pages.push_back(std::move(poussee));
    m_pile->addWidget(page);
    m_pile->setCurrentWidget(page);
    Q_EMIT pileChangee();
    return futur;
}

QCoro::Task<> Navigateur::fin(QFuture<std::any> futur)
{
    co_await futur;
}

void Navigateur::retirer(QWidget *page)
{
    retirerPage(page, std::any());
}

void Navigateur::retirerPage(QWidget *page, std::any valeur)
{
    // The first page has no record, so asking to pop it, or a page already popped, does nothing.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->page == page) {
            retirerA(int(i), std::move(valeur));
            return;
        }
    }
}

void Navigateur::retour()
{
    if (!m_pages.empty())
        retirerA(int(m_pages.size()) - 1, {});
}

void Navigateur::retirerJusquAuPremier()
{
    fermerSuperpositions();
    if (!m_pages.empty())
        retirerA(0, {});
}

void Navigateur::retirerA(int index, std::any valeur)
{
    // Pages above the one popped close first, without result; the popped one gets `resultat`.
    std::vector<std::unique_ptr<PagePoussee>> retirees;
    // With A, B and C pushed and index 1, C then B are taken out, so the target is always last in
    // the local list.
    while (int(m_pages.size()) > index) {
        retirees.push_back(std::move(m_pages.back()));
        m_pages.pop_back();
    }
    for (auto &poussee : retirees) {
        if (poussee->page) {
            m_pile->removeWidget(poussee->page);
            poussee->page->hide();
            poussee->page->deleteLater();
        }
    }
    m_pile->setCurrentIndex(m_pile->count() - 1);
    Q_EMIT pileChangee();
    // Results go out last, from records already detached from the stack, so code reacting to them
    // finds the new current page and may push or pop again.
    for (std::size_t i = 0; i < retirees.size(); ++i) {
        const bool cible = i + 1 == retirees.size();
        retirees[i]->promesse.addResult(cible ? std::move(valeur) : std::any());
        retirees[i]->promesse.finish();
    }
}

QFuture<std::any> Navigateur::ouvrir(int genre, QWidget *contenu)
{
    const auto sorte = genre == dialogue ? Superposition::Genre::Dialogue : Superposition::Genre::Feuille;
    auto *superposition = new Superposition(sorte, contenu, this);
    m_superpositions.append(superposition);
    // The overlay is still emitting its signal here, hence the deferred deletion.
    connect(superposition, &Superposition::termine, this, [this, superposition] {
        m_superpositions.removeAll(superposition);
        superposition->deleteLater();
    });
    superposition->setGeometry(rect());
    superposition->show();
    superposition->raise();
    // The overlay was just raised above everything, so the toast is lifted back over it.
    m_toast->raise();
    // A content that focused one of its own fields while showing keeps it; otherwise keys go to the overlay.
    const QWidget *focus = window()->focusWidget();
    if (!focus || !superposition->isAncestorOf(focus))
        superposition->setFocus();
    return superposition->futur();
}

void Navigateur::fermer(const QWidget *contenu)
{
    fermerContenu(contenu, std::any());
}

void Navigateur::fermerContenu(const QWidget *contenu, std::any valeur)
{
    for (const auto &superposition : std::as_const(m_superpositions)) {
        if (!superposition)
            continue;
        // Climbing the parents lets a widget nested inside the content close the overlay too.
        for (const QWidget *w = contenu; w; w = w->parentWidget()) {
            if (w == superposition->contenu()) {
                superposition->terminer(std::move(valeur));
                // Closing removes the entry from the list being walked, so the loop must stop
                // here.
                return;
            }
        }
    }
}

void Navigateur::fermerSuperpositions()
{
    // Each closing edits the member list, so a copy is walked, from the latest opened to the
    // oldest.
    const auto ouvertes = m_superpositions;
    for (auto it = ouvertes.crbegin(); it != ouvertes.crend(); ++it) {
        if (*it)
            (*it)->terminer({});
    }
}

int Navigateur::superpositionsOuvertes() const
{
    return int(std::count_if(
        m_superpositions.cbegin(), m_superpositions.cend(), [](const auto &s) { return s && s->isVisible(); }));
}

void Navigateur::montrerMessage(const QString &texte)
{
    m_toast->montrer(texte);
}

Toast *Navigateur::toast() const
{
    return m_toast;
}

Navigateur *Navigateur::de(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *navigateur = qobject_cast<Navigateur *>(const_cast<QWidget *>(w)))
            return navigateur;
    }
    return nullptr;
}

void Navigateur::resizeEvent(QResizeEvent *)
{
    // No layout manages these children, which overlap, so each is sized by hand.
    m_pile->setGeometry(rect());
    for (const auto &superposition : std::as_const(m_superpositions)) {
        if (superposition)
            superposition->setGeometry(rect());
    }
    m_toast->placer();
}

void Navigateur::keyPressEvent(QKeyEvent *evenement)
{
    // On the first page Escape is passed on, as there is nothing to pop.
    if (evenement->key() == Qt::Key_Escape && !m_pages.empty()) {
        retour();
        return;
    }
    QWidget::keyPressEvent(evenement);
}
