"""Parses a stored message with Python's email package and prints it as JSON:
the header fields, and every part (the message itself when it is not
multipart) with its content type, transfer encoding and decoded payload in
base64, so the test can compare the bytes exactly."""
import base64
import email
import json
import sys
from email.header import decode_header, make_header


def part_json(part):
    payload = part.get_payload(decode=True) or b""
    return {
        "content_type": part.get_content_type(),
        "transfer_encoding": part.get("Content-Transfer-Encoding", ""),
        "charset": part.get_content_charset() or "",
        "payload": base64.b64encode(payload).decode("ascii"),
    }


def main():
    with open(sys.argv[1], "rb") as stored:
        message = email.message_from_bytes(stored.read())
    parts = message.get_payload() if message.is_multipart() else [message]
    print(json.dumps({
        "from": message["From"],
        "to": message["To"],
        "subject": message["Subject"],
        "subject_text": str(make_header(decode_header(message["Subject"] or ""))),
        "content_type": message.get_content_type(),
        "boundary": message.get_boundary(),
        "preamble": message.preamble,
        "defects": len(message.defects),
        "parts": [part_json(part) for part in parts],
    }))


if __name__ == "__main__":
    main()
