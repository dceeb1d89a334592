#pragma once

class QString;

// The loading popup as a feed cycle drives it.
class FeedLoadingPopup
{
public:
    virtual void open() = 0;
    virtual void close() = 0;

protected:
    ~FeedLoadingPopup() = default;
};

// The error popup as a feed cycle drives it.
class FeedErrorPopup
{
public:
    virtual void setErrorMessage(const QString &text) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

protected:
    ~FeedErrorPopup() = default;
};

// Where a feed cycle gets its popups: the loading popup from the start, the
// error popup only when a failure first shows it, so a screen that never
// fails makes none.
class FeedPopups
{
public:
    virtual FeedLoadingPopup &loadingPopup() = 0;
    virtual FeedErrorPopup &errorPopup() = 0;

protected:
    ~FeedPopups() = default;
};
