#pragma once

#include "platform/WebView.h"

#include <QList>

#include <algorithm>
#include <memory>

// Web views that record what is done to them. The factory keeps the state of
// every view it made, so a test still sees a view after it was disposed.
class FakeWebViewFactory final : public WebViewFactory
{
public:
    struct State
    {
        bool attached = false;
        bool disposed = false;
        QRect viewPort;
        QList<QUrl> loaded;
    };

    std::unique_ptr<WebView> createWebView() override
    {
        made.append(State{});
        return std::make_unique<View>(*this, made.size() - 1);
    }

    // The latest view made, if any.
    const State *last() const { return made.isEmpty() ? nullptr : &made.constLast(); }
    int attachedCount() const
    {
        return int(std::count_if(made.cbegin(), made.cend(),
                                 [](const State &s) { return s.attached && !s.disposed; }));
    }

    QList<State> made;

private:
    class View final : public WebView
    {
    public:
        View(FakeWebViewFactory &factory, qsizetype index) : m_factory(factory), m_index(index) {}
        ~View() override { state().disposed = true; }
        void attach() override { state().attached = true; }
        void detach() override { state().attached = false; }
        void setViewPort(const QRect &pixels) override { state().viewPort = pixels; }
        void load(const QUrl &url) override { state().loaded.append(url); }

    private:
        State &state() { return m_factory.made[m_index]; }
        FakeWebViewFactory &m_factory;
        qsizetype m_index;
    };
};
