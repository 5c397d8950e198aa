// The kinds of letter a business issues to its people.

export const LETTER_KINDS: Record<string, string> = {
  offer: "Offer", contract: "Contract", promotion: "Promotion", pay_change: "Pay change", transfer: "Transfer", confirmation: "Confirmation",
  warning: "Warning", termination: "Termination", bank_confirmation: "Bank confirmation", certificate_of_service: "Certificate of service", custom: "Other",
};
