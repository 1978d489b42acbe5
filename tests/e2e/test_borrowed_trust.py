"""A document that is not the service's own cannot borrow its right to save files without a click: a frame of
another origin inside the service's page, or a page on the start host at another port."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import main  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.server import Gate  # noqa: E402
from product import EVENT_TIMEOUT  # noqa: E402
import test_downloads  # noqa: E402  (the module, so that its own tests are not run again here)
from test_downloads import CONTENT, attachment, listing  # noqa: E402


def saving_page(path):
    """A page that, once loaded, saves `path` of its own server through a hidden frame."""
    return page(f"""
        addEventListener("load", () => {{
            const frame = document.createElement("iframe");
            frame.style.display = "none";
            frame.src = {path!r};
            document.body.appendChild(frame);
        }});""")


class BorrowedTrustTest(test_downloads.DownloadsTest):

    def serve_on(self, server, name):
        """A held attachment `name` on `server`: the shell's refusal is seen as the connection WebKit closes."""
        path = "/files/" + name
        server.add(path, CONTENT[4096:], content_type="application/octet-stream", headers=(attachment(name),),
                   head=CONTENT[:4096], hold=True)
        return path

    def test_a_document_that_is_not_the_service_saves_nothing_without_a_click(self):
        cases = {
            "a frame of another origin in the service's page": "frame",
            "the start host on another port": "port",
        }
        for name, way in cases.items():
            with self.subTest(name):
                self.server_ = self.server()
                service = self.server_
                # The service page goes on to save a file of its own once the shell has refused the other's.
                proceed = Gate()
                service.add("/proceed", "", content_type="text/plain", gate=proceed)
                service.add("/files/wanted.txt", CONTENT, content_type="application/octet-stream",
                            headers=(attachment("wanted.txt"),))
                then_wanted = ("fetch('/proceed').then(() => { const f = document.createElement('iframe');"
                               " f.style.display = 'none'; f.src = '/files/wanted.txt';"
                               " document.body.appendChild(f); });")
                if way == "frame":
                    other = service
                    evil = self.serve_on(service, "evil.desktop")
                    service.add("/frame", saving_page(evil))
                    frame = service.url("/frame", host="localhost")
                    start = page(f"addEventListener('load', () => {{ {then_wanted} }});",
                                 body=f'<iframe src="{frame}"></iframe>')
                else:
                    other = self.server()
                    evil = self.serve_on(other, "evil.desktop")
                    other.add("/elsewhere", page(f"""
                        addEventListener("load", () => {{
                            const frame = document.createElement("iframe");
                            frame.style.display = "none";
                            frame.src = {evil!r};
                            document.body.appendChild(frame);
                            fetch({service.url("/proceed")!r}, {{mode: "no-cors"}})
                                .then(() => location.replace({service.url("/again")!r}));
                        }});"""))
                    service.add("/again", saving_page("/files/wanted.txt"))
                    start = page(f"location.replace({other.url('/elsewhere')!r});")
                self.start(start, ready=False)
                other.wait_closed(evil, EVENT_TIMEOUT)
                proceed.open()
                self.wait_saved("wanted.txt")
                self.assertEqual(len(other.requests_for(evil)), 1, "the page did ask for the file")
                self.assertEqual(listing(os.path.join(self.home, "Downloads")), {"wanted.txt": CONTENT})
                self.assertEqual(self.shell.diagnostics(), [])
                self.shell.stop()
                os.remove(os.path.join(self.home, "Downloads", "wanted.txt"))


if __name__ == "__main__":
    main()
