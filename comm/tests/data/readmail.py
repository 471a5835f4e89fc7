# Prints, as JSON, the message in a Maildir whose subject holds a marker, read
# back by Python's own email package: header fields (decoded), the envelope the
# SMTP server saw, the text and the attachments with their SHA-256.
import email
import email.policy
import hashlib
import json
import mailbox
import sys

box = mailbox.Maildir(sys.argv[1], factory=None, create=False)
marker = sys.argv[2]
for key in box.keys():
    raw = box.get_bytes(key)
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    if marker not in str(msg.get("Subject", "")):
        continue
    body = msg.get_body(preferencelist=("plain",))
    out = {
        "subject": str(msg["Subject"]),
        "from": str(msg["From"]),
        "to": str(msg["To"]),
        "cc": str(msg.get("Cc", "")),
        "has_bcc": "Bcc" in msg or b"\nBcc:" in raw,
        "date": str(msg["Date"]),
        "rcpt": str(msg.get("X-RcptTo", "")),
        "mailfrom": str(msg.get("X-MailFrom", "")),
        "text": body.get_content() if body is not None else None,
        "text_cte": str(body.get("Content-Transfer-Encoding", "")) if body is not None else "",
        "defects": len(msg.defects),
        "attachments": [
            {"name": p.get_filename(), "size": len(p.get_payload(decode=True)),
             "sha256": hashlib.sha256(p.get_payload(decode=True)).hexdigest()}
            for p in msg.iter_attachments()
        ],
        "raw_lines": [l for l in raw.decode("latin-1").split("\n")],
    }
    print(json.dumps(out))
    sys.exit(0)
print("{}")
