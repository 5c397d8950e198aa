// The contact details the demo's customers start with: e-mail, TIN, address
// and notes, kept beside the customer records by customer id.

export interface CustomerContact {
  customer_id: string;
  email: string | null;
  tin: string | null;
  address: string | null;
  notes: string | null;
}

function contact(customer_id: string, email: string | null, tin: string | null, address: string | null, notes: string | null): CustomerContact {
  return { customer_id, email, tin, address, notes };
}

export function seedCustomerContacts(): CustomerContact[] {
  return [
    contact("cus-kla-001", null, null, "Boda stage, Kireka", "Pays on Fridays."),
    contact("cus-kla-002", "accounts@ssekandihardware.co.ug", "1000234567", "Plot 14, Ntinda Road, Kampala", "Ask for Robert in accounts."),
    contact("cus-kla-003", "pastorjohn@gmail.com", null, null, null),
    contact("cus-kla-004", "nansubugasalon@gmail.com", null, "Wandegeya market, stall 22", null),
    contact("cus-nbo-001", "wanjiru.k@safaricom.co.ke", null, "Upper Hill, Nairobi", "Office order every Monday, invoice monthly."),
    contact("cus-nbo-002", "service@otienomotors.co.ke", "P051234567X", "Industrial Area, Nairobi", null),
    contact("cus-nbo-003", "hello@kilimanicowork.co.ke", "P052345678Q", "Argwings Kodhek Rd, Kilimani", "Fiscal invoice needed: B2B."),
  ];
}
