"""A local SMTP peer for the mail tests.

Listens on a free port of 127.0.0.1, accepts AUTH LOGIN for one user, stores
every message it accepts as <n>.eml (the DATA content as received, after the
dots added for transparency are removed) and <n>.json (envelope sender and
recipients, whether the session ran over TLS). Offers STARTTLS when given a
certificate. Prints the port once it is ready and runs until its standard
input is closed, so it never outlives the test that started it.
"""
import argparse
import json
import pathlib
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class StoringHandler:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = self.folder / str(self.count)
        stem.with_suffix(".eml").write_bytes(envelope.content)
        stem.with_suffix(".json").write_text(json.dumps({
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
        }))
        return "250 Message accepted for delivery"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--store", required=True)
    parser.add_argument("--user", default="mailer")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (mechanism == "LOGIN"
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        # handled=False lets the server answer a refusal with its usual 535.
        return AuthResult(success=ok, handled=False)

    options = {}
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options["tls_context"] = context
    controller = Controller(StoringHandler(args.store), hostname="127.0.0.1",
                            port=free_port(), authenticator=authenticate,
                            auth_require_tls=False, decode_data=False,
                            **options)
    controller.start()
    print(controller.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
