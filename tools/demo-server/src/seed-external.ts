// Threads with people outside the business (reached by a guest link) and the
// conversation on each of the accountant's document requests.
import { randomBytes } from "node:crypto";

export interface ExternalMessage {
  id: string;
  sender_name: string;
  sender_type: "team" | "guest";
  body: string;
  message_type: string;
  created_at: string;
}

export interface ExternalEvidence {
  id: string;
  label: string;
  description: string | null;
  evidence_type: string;
  created_at: string;
}

export interface ExternalThread {
  id: string;
  business_id: string;
  title: string;
  description: string | null;
  thread_type: string;
  status: "open" | "closed";
  external_participant_name: string;
  external_participant_email: string | null;
  external_participant_role: string;
  guest_token: string;
  expires_at: string;
  created_at: string;
  messages: ExternalMessage[];
  evidence: ExternalEvidence[];
}

export interface RequestMessage {
  id: string;
  request_id: string;
  author_name: string;
  author_side: "business" | "practice";
  body: string;
  created_at: string;
}

export interface ExternalBook {
  threads: ExternalThread[];
  requestMessages: RequestMessage[];
}

// A guest link can't be guessed from another one.
export const guestToken = () => randomBytes(18).toString("base64url");

export function seedExternal(shopId: string, now: Date): ExternalBook {
  const at = (daysAgo: number) => new Date(now.getTime() - daysAgo * 86_400_000).toISOString();
  return {
    threads: [
      {
        id: "ext-kla-001",
        business_id: shopId,
        title: "Balance with Kampala Wholesalers",
        description: "Our ledger shows UGX 120,000 more than their March statement.",
        thread_type: "supplier_issue",
        status: "open",
        external_participant_name: "Grace Nakato",
        external_participant_email: "grace@kla-wholesale.example",
        external_participant_role: "supplier",
        guest_token: guestToken(),
        expires_at: at(-30),
        created_at: at(3),
        messages: [
          { id: "exm-001", sender_name: "Grace Nakato", sender_type: "guest", body: "We can send the March statement again — which invoice is missing?", message_type: "comment", created_at: at(2) },
        ],
        evidence: [{ id: "exe-001", label: "Statement March 2026", description: "Their statement as received", evidence_type: "note", created_at: at(3) }],
      },
    ],
    requestMessages: [
      { id: "drm-001", request_id: "drq-kla-001", author_name: "Okello & Co. Accountants", author_side: "practice", body: "The PDF from the bank app is fine.", created_at: at(1) },
    ],
  };
}
