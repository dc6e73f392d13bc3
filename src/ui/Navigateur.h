#pragma once

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <any>
#include <concepts>
#include <memory>
#include <optional>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

class Horloge;
class QStackedWidget;
class Superposition;
class Toast;

// A page, sheet or dialog content that closes with a value declares its type as `Resultat`.
template <class P>
concept AvecResultat = std::derived_from<P, QWidget> && requires
{
    typename P::Resultat;
};

// The navigation of the main window: a page stack whose pushes complete with the page's result, sheets and dialogs
// drawn over it that complete too (never a nested event loop), and transient messages. UI thread.
//
// Pushing or opening a widget of type P returns a task of std::optional<P::Resultat> when P declares `Resultat`
// (empty when it closed without a value: back, Escape, backdrop, a phase change), otherwise a task that ends when it
// closes. The task starts at once: dropping it still shows the page.
class Navigateur final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigateur)

public:
    // `horloge` times the transient messages (the registry's clock in the application).
    explicit Navigateur(QWidget *parent = nullptr, const Horloge *horloge = nullptr);
    ~Navigateur() override;

    // Replaces the whole stack by this first page; pushed pages, sheets and dialogs close with no result.
    void definirPremierePage(QWidget *page);
    [[nodiscard]] QWidget *premierePage() const;
    [[nodiscard]] QWidget *pageCourante() const;
    [[nodiscard]] int profondeur() const;

    // Shows `page` above the current one (the navigator owns it); the task ends when it is popped.
    template <class P> auto pousser(P *page)
    {
        return resultat<P>(pousserPage(page));
    }
    // Pops `page` and every page above it, giving `page`'s pusher this value. Does nothing for the first page.
    template <AvecResultat P> void retirer(P *page, typename P::Resultat valeur)
    {
        retirerPage(page, std::any(std::move(valeur)));
    }
    // The same without a value.
    void retirer(QWidget *page);
    // Pops the current page when there is one above the first.
    void retour();
    // Back to the first page: every pushed page, sheet and dialog closes with no result.
    void retirerJusquAuPremier();

    // Bottom sheet and dialog over the window; the content is owned by the overlay.
    template <class P> auto ouvrirFeuille(P *contenu)
    {
        return resultat<P>(ouvrir(feuille, contenu));
    }
    template <class P> auto ouvrirDialogue(P *contenu)
    {
        return resultat<P>(ouvrir(dialogue, contenu));
    }
    // Closes the sheet or dialog that holds `contenu`, giving its opener this value.
    template <AvecResultat P> void fermer(const P *contenu, typename P::Resultat valeur)
    {
        fermerContenu(contenu, std::any(std::move(valeur)));
    }
    // Closes the sheet or dialog that holds `contenu` (or one of its ancestors) with no value.
    void fermer(const QWidget *contenu);
    void fermerSuperpositions();
    [[nodiscard]] int superpositionsOuvertes() const;

    void montrerMessage(const QString &texte);
    [[nodiscard]] Toast *toast() const;

    // The navigator that shows `widget`, or null.
    static Navigateur *de(const QWidget *widget);

Q_SIGNALS:
    void pileChangee();

protected:
    void resizeEvent(QResizeEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    struct PagePoussee;
    static constexpr int feuille = 0;
    static constexpr int dialogue = 1;

    template <class P> static auto resultat(QFuture<std::any> futur)
    {
        if constexpr (AvecResultat<P>)
            return valeurDe<typename P::Resultat>(std::move(futur));
        else
            return fin(std::move(futur));
    }
    template <class R> static QCoro::Task<std::optional<R>> valeurDe(QFuture<std::any> futur)
    {
        const std::any valeur = co_await futur;
        if (const R *r = std::any_cast<R>(&valeur))
            co_return *r;
        co_return std::nullopt;
    }
    static QCoro::Task<> fin(QFuture<std::any> futur);

    QFuture<std::any> pousserPage(QWidget *page);
    void retirerPage(QWidget *page, std::any valeur);
    QFuture<std::any> ouvrir(int genre, QWidget *contenu);
    void fermerContenu(const QWidget *contenu, std::any valeur);
    void retirerA(int index, std::any valeur);

    QStackedWidget *const m_pile;
    Toast *const m_toast;
    std::vector<std::unique_ptr<PagePoussee>> m_pages; // pushed pages, first page excluded
    QList<QPointer<Superposition>> m_superpositions;
};
