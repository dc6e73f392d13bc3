#pragma once

#include <QWidget>

// Holds the selected page of the home screen: over the whole area, or, when limited, at the top centre and at
// most `largeurMax` wide (with the full height).
class CadrePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadrePage)

public:
    explicit CadrePage(QWidget *parent = nullptr);
    ~CadrePage() override;

    // Takes the page (deleting the previous one, with whatever it held).
    void definirPage(QWidget *page);
    [[nodiscard]] QWidget *page() const;
    // Gives the page up without deleting it: it stays a hidden child until it is shown again with definirPage.
    QWidget *detacher();
    // 0 for no limit.
    void limiter(int largeurMax);

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void placer();

    QWidget *m_page = nullptr;
    int m_largeurMax = 0;
};
