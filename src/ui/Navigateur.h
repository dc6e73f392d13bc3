#pragma once

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class QStackedWidget;
class Superposition;
class Toast;

// The navigation of the main window: a page stack whose pushes complete with the page's result, sheets and dialogs
// drawn over it that complete futures too (never a nested event loop), and transient messages. UI thread.
class Navigateur final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigateur)

public:
    explicit Navigateur(QWidget *parent = nullptr);
    ~Navigateur() override;

    // Replaces the whole stack by this first page; pushed pages, sheets and dialogs close with no result.
    void definirPremierePage(QWidget *page);
    [[nodiscard]] QWidget *premierePage() const;
    [[nodiscard]] QWidget *pageCourante() const;
    [[nodiscard]] int profondeur() const;

    // Shows `page` above the current one (the navigator owns it); the future completes when it is popped.
    QFuture<QVariant> pousser(QWidget *page);
    // Pops `page` and every page above it; its future gets `resultat`. Does nothing for the first page.
    void retirer(QWidget *page, const QVariant &resultat = {});
    // Pops the current page when there is one above the first.
    void retour();
    // Back to the first page: every pushed page, sheet and dialog closes with no result.
    void retirerJusquAuPremier();

    // Bottom sheet and dialog over the window; the content is owned by the overlay.
    QFuture<QVariant> ouvrirFeuille(QWidget *contenu);
    QFuture<QVariant> ouvrirDialogue(QWidget *contenu);
    // Closes the sheet or dialog that holds `contenu` (or one of its ancestors) with `resultat`.
    void fermer(const QWidget *contenu, const QVariant &resultat = {});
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
    QFuture<QVariant> ouvrir(int genre, QWidget *contenu);
    void retirerA(int index, const QVariant &resultat);

    QStackedWidget *const m_pile;
    Toast *const m_toast;
    std::vector<std::unique_ptr<PagePoussee>> m_pages; // pushed pages, first page excluded
    QList<QPointer<Superposition>> m_superpositions;
};
