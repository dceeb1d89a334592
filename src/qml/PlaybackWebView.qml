import QtQuick
// Qt 6.4's own QtWebChannel type description declares a revision its export
// does not have; nothing in this file can change that.
// qmllint disable import
import QtWebEngine
// qmllint enable import
import Dovrel

// The player's web view, hardened: a profile that keeps nothing, no local
// files, no windows, plugins, full screen, dialogs or permissions, and the
// page kept where the view's logic allows.
WebEngineView {
    id: webViewVideo
    required property QuickWebView view

    objectName: "webViewVideo"
    url: webViewVideo.view.url
    audioMuted: webViewVideo.view.muted
    Accessible.name: "مشغل الفيديو"

    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
        onDownloadRequested: download => download.cancel()
    }

    settings.javascriptEnabled: true
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.javascriptCanPaste: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.pluginsEnabled: false
    settings.pdfViewerEnabled: false
    settings.fullScreenSupportEnabled: false
    settings.screenCaptureEnabled: false
    settings.playbackRequiresUserGesture: false
    settings.webRTCPublicInterfacesOnly: true
    settings.hyperlinkAuditingEnabled: false
    settings.navigateOnDropEnabled: false
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    onNavigationRequested: request => {
        if (!webViewVideo.view.acceptsNavigation(request.url, request.isMainFrame))
            request.reject()
    }
    // A page's windows and full screen would leave the view port.
    onNewWindowRequested: request => {}
    onFullScreenRequested: request => request.reject()
    onFeaturePermissionRequested: (securityOrigin, feature) =>
        grantFeaturePermission(securityOrigin, feature, false)
    onRegisterProtocolHandlerRequested: request => request.reject()
    onQuotaRequested: request => request.reject()
    onFileSystemAccessRequested: request => request.reject()
    onCertificateError: error => error.rejectCertificate()
    onSelectClientCertificate: selection => selection.selectNone()
    onAuthenticationDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onJavaScriptDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onColorDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onFileDialogRequested: request => { request.accepted = true; request.dialogReject() }
    onContextMenuRequested: request => { request.accepted = true }
}
