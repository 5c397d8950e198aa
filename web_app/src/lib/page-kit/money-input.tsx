// The money field of every page: shows what was typed, reports what it means.
import { useState } from "react";
import { amountInputText } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, readMoney, type AmountReader, type MoneyReading } from "./money";

export function useMoneyField(startMinor: number | null, currency: string, read?: AmountReader) {
  const [text, setText] = useState(() => (startMinor === null ? "" : amountInputText(startMinor, currency)));
  return { text, setText, reading: readMoney(text, currency, read) };
}

export function MoneyInput({ label, text, currency, read, onChange, className, placeholder }: {
  label: string;
  text: string;
  currency: string;
  read?: AmountReader;
  onChange: (reading: MoneyReading) => void;
  className?: string;
  placeholder?: string;
}) {
  const reading = readMoney(text, currency, read);
  const unread = text.trim() !== "" && !reading.valid;
  return (
    <>
      <input
        aria-label={label}
        className={`vek-num${className ? ` ${className}` : ""}`}
        inputMode="decimal"
        placeholder={placeholder}
        aria-invalid={unread}
        value={text}
        onChange={(e) => onChange(readMoney(e.target.value, currency, read))}
      />
      {unread ? <small className="vek-field-refusal">{AMOUNT_NOT_READ}</small> : null}
    </>
  );
}
